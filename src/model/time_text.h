#pragma once
// The time and length texts of the window: hours, minutes and seconds, two
// digits each.
#include <QString>
#include <cstdint>

// "hh:mm:ss"; hours beyond 99 take the digits they need.
QString TimeText(unsigned hours, unsigned minutes, unsigned seconds);
// A length in whole seconds as the length label shows it.
QString LengthText(uint32_t seconds);
// The length label of an input with no length: its text at start.
inline const QString kNoLengthText = QStringLiteral("00:00:00 ");
