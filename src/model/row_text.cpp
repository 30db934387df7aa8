#include "model/row_text.h"

QString RowText(int number, const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return QString::number(number) + ". " + QString::fromUtf8(path.mid(slash + 1));
}
