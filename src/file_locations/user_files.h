#pragma once
// Where the settings file and the list file live. A program folder the user
// can write (a build tree, a copy of one's own) keeps both beside the
// program; a program installed into a system prefix keeps them in the
// user's XDG folders instead, since it cannot write its own folder.
#include <QByteArray>
#include <functional>

struct TUserFiles {
    QByteArray Settings;  // full path of Corvanel.ini
    QByteArray List;      // full path of Corvanel.pls
    bool BesideProgram = false;
};

// The XDG variables as the process found them; an empty value is unset.
struct TXdgHomes {
    QByteArray ConfigHome;  // XDG_CONFIG_HOME
    QByteArray DataHome;    // XDG_DATA_HOME
    QByteArray Home;        // HOME, or the user's home from the password file
};

// The rule on its own. `programDir` ends in "/". Only absolute XDG values
// count (XDG says to ignore relative ones); the defaults are ~/.config and
// ~/.local/share.
TUserFiles ChooseUserFiles(const QByteArray& programDir, bool programDirWritable, const TXdgHomes& homes);

TXdgHomes XdgHomesFromEnvironment();

// Whether this process may create files in `dir`.
bool FolderIsWritable(const QByteArray& dir);

using TFolderCheck = std::function<bool(const QByteArray& dir)>;

// The rule for this process: its environment and `writable` on the program
// folder.
TUserFiles LocateUserFiles(const QByteArray& programDir, const TFolderCheck& writable);

// Creates the folder that holds `file`, and its parents, as the first write
// needs them. Failures are left to the write that follows, which reports
// them with the file's own name.
void MakeFolderFor(const QByteArray& file);
