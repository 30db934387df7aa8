#pragma once
// What the player says of names it did not take: a line for each, for the
// terminal of whoever gave them, and one status line for all.
#include <QByteArray>
#include <QString>
#include <vector>

#include "name_intake/name_intake.h"

struct TRefusedName {
    QByteArray Name;
    TRefusal Why = TRefusal::NotAudio;
};

// "not an audio file the player takes: NAME" and its kin; a name too long
// to read on a terminal is cut.
QByteArray RefusalLine(const TRefusedName& refused);

// The status line's word: the count and the reason all of them share, or
// the count alone; empty for none.
QString RefusedNamesText(const std::vector<TRefusal>& whys);
