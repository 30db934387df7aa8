/*
 * Reads a regular file by descriptor, with the read position kept in the object instead of the
 * kernel. Open does the checking, and each object closes its own descriptor.
 */
#include "engine/file_source.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xa {

std::unique_ptr<FileSource> FileSource::Open(const std::string& path) {
    // O_NONBLOCK keeps a fifo from blocking the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // The flag was needed only for the open itself, so the descriptor goes on without it.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::unique_ptr<FileSource>(new FileSource(fd, st.st_size));
}

FileSource::~FileSource() { ::close(fd_); }

std::unique_ptr<FileSource> FileSource::Another() const {
    // The duplicate shares the kernel's file offset with fd_, which does no harm because Read
    // passes its own offset_ to pread.
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    return std::unique_ptr<FileSource>(new FileSource(fd, size_));
}

int64_t FileSource::Read(uint8_t* buffer, size_t size) {
    for (;;) {
        if (cancelled_) return -1;
        const ssize_t n = ::pread(fd_, buffer, size, offset_);
        if (n >= 0) {
            offset_ += n;
            return n;
        }
        // An interrupted read is tried again, after another look at cancelled_; 0 from pread means
        // end of file.
        if (errno != EINTR) return -1;
    }
}

bool FileSource::Seek(int64_t offset) {
    if (cancelled_ || offset < 0) return false;
    offset_ = offset;
    return true;
}

}  // namespace xa
