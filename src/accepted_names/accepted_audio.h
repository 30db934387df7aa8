#pragma once
// Which names become tracks: audio files the decoder plays, told by their
// extension in any letter case, and stream addresses.
#include <QByteArray>
#include <QString>

#include "model/stream_address.h"

// True for a name whose extension (after its last "/") is one of the
// audio formats the decoder plays, compared without regard to letter case.
// A name starting with "#" is a comment line of a list, never a track.
bool IsAcceptedAudioName(const QByteArray& name);

// The Open Files filter: every accepted format and cue sheets under the
// first choice, then one choice per format.
QString AudioFilesFilter();

// The status line's word for names that were left out; empty for none.
QString SkippedNamesText(int skipped);
