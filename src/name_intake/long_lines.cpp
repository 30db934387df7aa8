/*
 * Removes over-long lines in one pass: the stretches between them are gathered in a second buffer,
 * which replaces the content only if something was dropped.
 */
#include "name_intake/long_lines.h"

#include "name_intake/name_intake.h"

int DropLinesBeyondPathLimit(QByteArray& content) {
    const qsizetype nul = content.indexOf('\0');
    const qsizetype end = nul < 0 ? content.size() : nul;
    QByteArray kept;
    int dropped = 0;
    qsizetype copied = 0;  // what is before this is in `kept` already
    for (qsizetype start = 0; start < end;) {
        qsizetype stop = start;
        while (stop < end && content[stop] != '\r' && content[stop] != '\n') ++stop;
        qsizetype next = stop;
        if (next < end) next += (content[next] == '\r' && next + 1 < end && content[next + 1] == '\n') ? 2 : 1;
        if (IsBeyondPathLimit(QByteArrayView(content).sliced(start, stop - start))) {
            kept += content.mid(copied, start - copied);
            copied = next;
            ++dropped;
        }
        start = next;
    }
    if (dropped == 0) return 0;
    // Adds what follows the last dropped line. END is the first NUL if there is one, so once a
    // line is dropped, the NUL and everything after it go too.
    kept += content.mid(copied, end - copied);
    content = kept;
    return dropped;
}
