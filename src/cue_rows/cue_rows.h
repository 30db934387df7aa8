#pragma once
// Cue sheets as playlist rows. A sheet gives one row for each of its
// tracks, named "<sheet's path>/<place of the track in the sheet>": no file
// can have that name while the sheet is a file, so a list file keeps the
// row in its own form and gives it back. The part of the audio file and the
// sheet's texts go into the row's extras.
#include <QByteArray>
#include <QString>
#include <vector>

#include "model/playlist.h"

// ".cue" in any letter case.
bool IsCueSheetName(const QByteArray& name);
QByteArray CueTrackName(const QByteArray& sheet, int place);
// A name of that form whose sheet part is no folder.
bool IsCueTrackName(const QByteArray& name);

struct CueRows {
    std::vector<QByteArray> Names;
    std::vector<RowExtras> Extras;
    // Why the sheet gave no rows; empty when it gave some.
    QString Problem;
};

// The rows of the sheet at PATH. A track whose audio file is not there, or
// that the sheet gives no file, is a row that says so.
CueRows ReadCueRows(const QByteArray& sheet);

// Each name of a sheet that gives rows is replaced by them; EXTRAS is one
// for each name.
void ExpandCueSheets(std::vector<QByteArray>& names, std::vector<RowExtras>& extras);

// The rows named as cue tracks, from FIRST on, get their parts, each sheet
// read once; a track whose sheet cannot be read says so.
void AddCueParts(Playlist& list, int first = 0);
