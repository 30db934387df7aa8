/*
 * Builds a playlist row's text from its number, path and list title.
 */
#include "model/row_text.h"

#include "model/stream_address.h"

QString RowText(int number, const QByteArray& path, const QString& listTitle) {
    if (!listTitle.isEmpty() && IsStreamAddress(path)) return QString::number(number) + ". " + listTitle;
    // Without a slash this is -1, and the name starts at 0: the whole path.
    const qsizetype slash = path.lastIndexOf('/');
    return QString::number(number) + ". " + QString::fromUtf8(path.mid(slash + 1));
}
