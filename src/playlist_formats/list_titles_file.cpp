#include "list_titles_file.h"

#include "list_entry.h"
#include "model/playlist.h"

QByteArray FormatListTitles(const Playlist& list) {
    QByteArray out;
    for (const int row : list.RowsWithExtras()) {
        const QString title = list.ListTitle(row);
        if (title.isEmpty()) continue;
        // A title is one line of plain text already; a tab in it would end
        // the title early.
        out += QByteArray::number(row + 1) + '\t' + title.toUtf8().replace('\t', ' ') + '\t' + list.Path(row) + '\n';
    }
    return out;
}

int TakeListTitles(Playlist& list, const QByteArray& content) {
    int taken = 0;
    for (QByteArray line : content.split('\n')) {
        // No path ends in a CR: the list file's lines cannot hold one.
        if (line.endsWith('\r')) line.chop(1);
        const qsizetype afterPlace = line.indexOf('\t');
        const qsizetype afterTitle = afterPlace < 0 ? -1 : line.indexOf('\t', afterPlace + 1);
        if (afterTitle < 0) continue;
        bool ok = false;
        const int row = line.left(afterPlace).toInt(&ok) - 1;
        if (!ok || row < 0 || row >= list.Count()) continue;
        if (list.PathView(row) !=
            std::string_view(line.constData() + afterTitle + 1, size_t(line.size() - afterTitle - 1)))
            continue;
        const QString title = EntryTitle(line.mid(afterPlace + 1, afterTitle - afterPlace - 1));
        if (title.isEmpty()) continue;
        RowExtras extras = list.Extras(row);
        extras.ListTitle = title;
        list.SetExtras(row, std::move(extras));
        ++taken;
    }
    return taken;
}

QByteArray ListTitlesFileBeside(const QByteArray& listPath) {
    return listPath.left(listPath.lastIndexOf('/') + 1) + "Corvanel.titles";
}
