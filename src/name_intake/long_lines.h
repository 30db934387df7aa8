#pragma once
// The list file read at start holds what earlier versions took without the
// intake rule: a line no path can be (a row of megabytes) names no file and
// costs every showing of the list.
#include <QByteArray>

// Takes such lines, their line breaks with them, out of list-file content
// (the rows end at the first NUL as the list file's reading has it) and
// returns how many there were. Content without one is left as it is.
int DropLinesBeyondPathLimit(QByteArray& content);
