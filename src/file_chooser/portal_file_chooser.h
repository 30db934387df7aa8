#pragma once
// Choosing files to open through the desktop's file chooser (the XDG desktop
// portal on the session bus). Its answer is file URIs that keep every byte
// of a name, so names that are not UTF-8 can be chosen, which Qt's own
// dialog cannot even list.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct FileChooserFilter {
    QString name;
    QStringList patterns;  // globs such as "*.mp3"
};

struct FileChooserRequest {
    QString parentWindow;  // "x11:<hex id>", or empty when unknown
    QString title;
    QList<FileChooserFilter> filters;
    int currentFilter = -1;  // index into filters
    QByteArray folder;       // where to start, as the file system spells it
    bool multiple = false;
};

struct FileChooserAnswer {
    bool accepted = false;
    QList<QByteArray> files;  // as the file system spells them
    int filter = -1;          // index of the filter chosen, if the portal says
};

// Shows the desktop's chooser and waits for it; nothing when no portal
// answers on the session bus.
std::optional<FileChooserAnswer> ChooseFilesToOpen(const FileChooserRequest& request);
