#include "safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
    // A link is followed so that the file it names is replaced, not the link.
    QByteArray path = givenPath;
    if (char* real = ::realpath(givenPath.constData(), nullptr)) {
        path = real;
        ::free(real);
    }
    // A file the user made read-only stays untouched.
    if (::access(path.constData(), F_OK) == 0 && ::access(path.constData(), W_OK) != 0) return false;
    // One fixed name beside the target: a write cut short by a crash leaves
    // at most this one file, which the next write replaces.
    const QByteArray temp = path + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
