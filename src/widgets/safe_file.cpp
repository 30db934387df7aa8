#include "safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace {
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Random names that are all taken this many times in a row mean a folder
// that someone fills on purpose, not bad luck.
constexpr int kTempNameAttempts = 16;

// Links stop being followed after this many, as the kernel's own lookup does.
constexpr int kMaxLinks = 40;

// The file that a path names once every link at its end is followed, also
// a link to a file that does not exist yet, so that a link always has its
// target written and is never replaced itself. Empty for a loop of links.
QByteArray LinkTarget(const QByteArray& path) {
    QByteArray current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.constData(), target, sizeof target);
        if (n <= 0 || size_t(n) == sizeof target) return {};
        // A relative link is read from the folder that holds it.
        const qsizetype slash = current.lastIndexOf('/');
        const QByteArray folder = target[0] == '/' || slash < 0 ? QByteArray() : current.left(slash + 1);
        current = folder + QByteArray(target, n);
    }
    return {};
}
}  // namespace

bool ReadWholeFile(const QByteArray& path, QByteArray& content) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    content.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        content.append(buf, n);
    }
    ::close(fd);
    return true;
}

bool ReplaceFileContent(const QByteArray& givenPath, const QByteArray& content) {
    const QByteArray path = LinkTarget(givenPath);
    if (path.isEmpty()) return false;
    // A file the user made read-only stays untouched.
    if (::access(path.constData(), F_OK) == 0 && ::access(path.constData(), W_OK) != 0) return false;
    // A file that holds these bytes already is left as it is: nothing waits
    // on a slow disk for a write that changes nothing.
    QByteArray current;
    if (ReadWholeFile(path, current) && current == content) return true;
    // A name of this writer's own beside the target, created exclusively, so
    // that two writers at once (two players, two threads) never share one and
    // nothing another writer holds is removed under it. The exclusive create
    // neither follows a link nor opens a file that is already there.
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kTempNameAttempts; ++attempt) {
        temp = path + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // Keep the permissions of a file that is being replaced.
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    const bool ok = WriteAll(fd, content.constData(), size_t(content.size())) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(temp.constData(), path.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}
