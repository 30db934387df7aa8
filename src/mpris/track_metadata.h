#pragma once
// What the desktop is told about the track: the MPRIS metadata map built
// from what the decoder reported of the input.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>

#include "model/cue_part.h"
#include "model/known_tracks.h"

struct TrackFacts {
    // Counts the inputs opened, so that every open is a new track id.
    int Serial = 0;
    // The name the input was opened with: a path or an address.
    QByteArray Name;
    // What the window named the track by when it opened it (a row's text,
    // a station's name); empty when it named it by nothing.
    QString RowText;
    // The title the track's list gave it; empty where none did.
    QString ListTitle;
    // Milliseconds; 0 while unknown (and for live streams).
    int64_t LengthMs = 0;
    // The stream properties as reported, name and text.
    QList<QPair<QString, QString>> Properties;
    // What was read of the file without playing it, once it is known.
    std::optional<FileFacts> File;
    // The cue sheet's track the input plays: its title, performer, album
    // and number come before the file's own.
    std::optional<CuePart> Cue;
};

// The object path that names this track.
QString TrackIdPath(int serial);

// The map for org.mpris.MediaPlayer2.Player.Metadata: track id, length
// when known, title (a tag title, else for a station its stream title,
// else the title its list gave it, else a station's name, else the row's
// text, else the address or the file's name), artist and album where
// reported, and the URL. What the decoder did not report comes from the
// file's own reading: tags, album artist, track number, length and the
// picture as a file URL.
QVariantMap TrackMetadata(const TrackFacts& facts);
