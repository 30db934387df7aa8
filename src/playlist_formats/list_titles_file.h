#pragma once
// The titles file beside the list file. The list file holds the paths alone,
// so the titles lists gave their rows are kept here, one line for each row
// that has one: the row's place in the list (from 1), a tab, the title, a
// tab, and the row's path, which must still be that row's path for the
// title to be taken (a list file edited by hand, or written by a copy that
// kept no titles, gets none on the wrong row).
#include <QByteArray>

class Playlist;

// Empty when no row has a title.
QByteArray FormatListTitles(const Playlist& list);
// Gives each row the title its line names; how many rows took one.
int TakeListTitles(Playlist& list, const QByteArray& content);
// "Corvanel.titles" in the list file's folder.
QByteArray ListTitlesFileBeside(const QByteArray& listPath);
