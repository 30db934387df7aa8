#pragma once
// Paths that reach the playlist from outside the window (the command line,
// a second start, a drop): folders are opened up, and every name goes
// through the playlist's own acceptance rule, as Open Files does.
#include <QByteArray>
#include <vector>

class QUrl;
class Playlist;

// The path of a file:// address as the file system's bytes: what the address
// percent-encodes is taken byte for byte, so names that are not UTF-8 stay
// whole. Empty when it names no local file (another host, another scheme).
QByteArray LocalPathOf(const QUrl& url);

// Files stay as given; a folder gives the files inside it and inside its
// subfolders (links to folders are not followed, so a loop cannot form),
// sorted by path byte for byte.
std::vector<QByteArray> ExpandFolders(const std::vector<QByteArray>& paths);

struct TIntake {
    int First = -1;                   // index of the first track appended, -1 if none
    std::vector<QByteArray> Refused;  // names the acceptance rule skipped
};

// Appends the accepted names after the rows there are, with their rows.
TIntake AppendTracks(Playlist& list, const std::vector<QByteArray>& paths);
