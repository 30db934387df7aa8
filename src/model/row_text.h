#pragma once
#include <QByteArray>
#include <QString>

// A playlist row: its number, ". " and the file-name part of the path
// (everything after the last "/", or the whole path). A stream's address
// names a server, not what it plays: where its list gave it a title, the
// row shows that. Bytes that are not valid UTF-8 are shown leniently; the
// path itself is never changed.
QString RowText(int number, const QByteArray& path, const QString& listTitle = {});
