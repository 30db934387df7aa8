#pragma once
// A local file as a byte source. Only regular files open: a directory, a
// device or a fifo could block or never end.
#include <atomic>
#include <memory>
#include <string>

#include "engine/byte_source.h"

namespace xa {

class FileSource : public ByteSource {
public:
    // Null when the path is not a readable regular file.
    static std::unique_ptr<FileSource> Open(const std::string& path);
    ~FileSource() override;
    // A second reader of the same open file, at a place of its own: two
    // demuxers of one file read what one open found. Null when the process
    // has no descriptor left.
    std::unique_ptr<FileSource> Another() const;

    int64_t Read(uint8_t* buffer, size_t size) override;
    bool Seek(int64_t offset) override;
    int64_t Size() const override { return size_; }
    bool IsLive() const override { return false; }
    void Cancel() override { cancelled_ = true; }
    std::unique_ptr<ByteSource> AnotherReader() const override { return Another(); }

private:
    FileSource(int fd, int64_t size) : fd_(fd), size_(size) {}
    const int fd_;
    const int64_t size_;
    int64_t offset_ = 0;  // read with pread: a shared descriptor keeps no place of ours
    std::atomic<bool> cancelled_{false};
};

}  // namespace xa
