/*
 * Chooses the paths of the settings and list files and creates the folders they need.
 * ChooseUserFiles holds the rule and touches neither environment nor disk; LocateUserFiles feeds
 * it both.
 */
#include "file_locations/user_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

QByteArray XdgFolder(const QByteArray& value, const QByteArray& home, const char* fallback) {
    if (value.startsWith('/')) return value;
    return home + fallback;
}

QByteArray WithSlash(QByteArray dir) {
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

QByteArray UserHomeFromPasswordFile() {
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    // pw_dir points into buffer, so the path is copied out before the buffer is freed.
    return found->pw_dir;
}

}  // namespace

TUserFiles ChooseUserFiles(const QByteArray& programDir, bool programDirWritable, const TXdgHomes& homes) {
    if (programDirWritable) return {programDir + "Corvanel.ini", programDir + "Corvanel.pls", true};
    const QByteArray home = WithSlash(homes.Home);
    // With Home "/home/u" and no XDG values this gives "/home/u/.config/", and the settings path
    // "/home/u/.config/corvanel/Corvanel.ini".
    const QByteArray config = WithSlash(XdgFolder(homes.ConfigHome, home, ".config"));
    const QByteArray data = WithSlash(XdgFolder(homes.DataHome, home, ".local/share"));
    return {config + "corvanel/Corvanel.ini", data + "corvanel/Corvanel.pls", false};
}

TXdgHomes XdgHomesFromEnvironment() {
    TXdgHomes homes;
    homes.ConfigHome = qgetenv("XDG_CONFIG_HOME");
    homes.DataHome = qgetenv("XDG_DATA_HOME");
    homes.Home = qgetenv("HOME");
    if (!homes.Home.startsWith('/')) homes.Home = UserHomeFromPasswordFile();
    return homes;
}

// Creating a file takes search permission on the folder as well as write permission.
bool FolderIsWritable(const QByteArray& dir) { return ::access(dir.constData(), W_OK | X_OK) == 0; }

TUserFiles LocateUserFiles(const QByteArray& programDir, const TFolderCheck& writable) {
    return ChooseUserFiles(programDir, writable(programDir), XdgHomesFromEnvironment());
}

void MakeFolderFor(const QByteArray& file) {
    const qsizetype cut = file.lastIndexOf('/');
    if (cut <= 0) return;
    const QByteArray dir = file.left(cut);
    // For "/a/b/c.ini" this makes "/a", then "/a/b"; starting at 1 passes over the root slash.
    for (qsizetype i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        // XDG asks for 0700 on the folders a program creates there.
        if (::mkdir(dir.left(i).constData(), 0700) != 0 && errno != EEXIST) return;
    }
}
