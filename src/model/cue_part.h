#pragma once
// A track of a cue sheet as a playlist row plays it: the part of its audio
// file and what the sheet says of it.
#include <QByteArray>
#include <QString>

// CD frames, the sheet's unit of time: 75 to a second.
constexpr int kCuePartFramesPerSecond = 75;

struct CuePart {
    QByteArray File;   // the audio file's path; empty when the sheet names none for the track
    qint64 Start = 0;  // CD frames from the file's start
    qint64 End = -1;   // CD frames; -1: the file's end
    int Number = 0;    // the sheet's TRACK number
    QString Title;
    QString Performer;
    QString Album;  // the sheet's own TITLE
    // Why the track cannot play, for the row to say; empty when nothing is
    // known against it.
    QString Problem;
    bool operator==(const CuePart&) const = default;
};

// What a cue track's row shows after "N. ": performer and title as the
// sheet has them, and what keeps it from playing.
QString CuePartText(const CuePart& part);
