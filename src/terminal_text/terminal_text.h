#pragma once
// Text from outside printed on a terminal: a name can hold escape
// sequences that would move the cursor, retitle the window or rewrite what
// was printed before, so every control character and every byte that is no
// part of UTF-8 is written as an escape instead ("\n", "\x1b", "\xe9"), and
// a backslash as "\\" so that the escapes cannot be told from the name.
#include <QByteArray>

QByteArray TerminalText(const QByteArray& text);
