#pragma once
// Tag and cue-sheet text whose bytes may not be in the encoding they claim:
// Latin-1 fields written by taggers in UTF-8 or in a local code page.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The charset that a text is read in when its bytes are not UTF-8: a name
// ICU knows ("ISO-8859-1", "windows-1251", "Shift_JIS"). Any thread may set
// and read it; an unknown name is refused (false) and the old one kept.
bool SetFallbackCharset(const QByteArray& name);
QByteArray FallbackCharset();

// BYTES as UTF-8 when they are valid UTF-8, otherwise in the fallback
// charset; cut at the first NUL and trimmed of spaces, as fixed-size tag
// fields are padded with either.
QString DecodeTagText(QByteArrayView bytes);

// TEXT decoded by another reader made safe to show and to send as UTF-8: cut
// at the first NUL, a surrogate without its pair made U+FFFD, trimmed.
QString CleanTagText(QString text);
