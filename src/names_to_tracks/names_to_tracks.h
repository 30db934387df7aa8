#pragma once
// Names that reach the playlist from outside the window (the command line,
// a second start, a drop): each goes through the intake rule, folders are
// opened up, list files give their entries as Load reads them, and every
// file goes through the playlist's own acceptance rule, as Open Files does.
#include <QByteArray>
#include <QString>
#include <vector>

class QUrl;
class Playlist;

// The path of a file:// address as the file system's bytes: what the address
// percent-encodes is taken byte for byte, so names that are not UTF-8 stay
// whole. Empty when it names no local file (another host, another scheme).
QByteArray LocalPathOf(const QUrl& url);

// Files stay as given; a folder gives the files inside it and inside its
// subfolders (links to folders are not followed, so a loop cannot form),
// each folder's names in the order a file manager shows them: by the
// user's locale, letter case aside, numbers by their value ("track2" before
// "track10"), the bytes deciding only between names that compare equal.
std::vector<QByteArray> ExpandFolders(const std::vector<QByteArray>& paths);

struct TIntake {
    int First = -1;  // index of the first track appended, -1 if none
    // For the terminal of whoever gave the names: each name not taken and
    // why, each list file that gave nothing and why.
    std::vector<QByteArray> Lines;
    // For the status line; empty when nothing was left out.
    QString Status;
    // How many names and list entries were left out, lists that gave
    // nothing counted as one.
    int Skipped = 0;
};

// Appends the tracks the names give after the rows there are. Names are
// absolute paths: a relative one has no folder here.
TIntake AppendTracks(Playlist& list, const std::vector<QByteArray>& names);
