#pragma once
// A cue sheet's tracks: the parts of one or more audio files that an album
// ripped to a single file is cut into. Parsing is pure and never fails: a
// line that cannot be read is passed over, and every TRACK line becomes a
// track, whatever else is wrong around it.
#include <QByteArray>
#include <QString>
#include <vector>

// A time on the sheet, in CD frames: 75 to a second.
constexpr int kCueFramesPerSecond = 75;

struct CueTrack {
    int number = 0;
    int file = -1;  // index into CueSheet::files; -1 before any FILE line
    QString title;
    QString performer;  // the track's own, else the sheet's
    qint64 start = 0;   // INDEX 01, or INDEX 00 without one, in CD frames
    qint64 end = -1;    // the next track's start in the same file; -1: the file's end
    qint64 pregap = 0;  // PREGAP: silence before the track that is not in the file
};

struct CueSheet {
    QString title;  // the album
    QString performer;
    QString date;
    QString genre;
    std::vector<QByteArray> files;  // FILE names as written, in the sheet's bytes
    std::vector<CueTrack> tracks;
};

// CONTENT in UTF-8 (with or without a BOM), UTF-16 with a BOM, or any other
// charset through the tags' fallback; lines end in CR LF, LF or CR, the last
// one perhaps in nothing.
CueSheet ParseCueSheet(const QByteArray& content);
