/*
 * Formats times as zero-padded hours, minutes and seconds.
 */
#include "model/time_text.h"

QString TimeText(unsigned hours, unsigned minutes, unsigned seconds) {
    return QString::asprintf("%.2u:%.2u:%.2u", hours, minutes, seconds);
}

// 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds: "01:02:05".
QString LengthText(uint32_t seconds) { return TimeText(seconds / 3600, (seconds % 3600) / 60, seconds % 60); }
