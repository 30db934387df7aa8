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

    int64_t Read(uint8_t* buffer, size_t size) override;
    bool Seek(int64_t offset) override;
    int64_t Size() const override { return size_; }
    bool IsLive() const override { return false; }
    void Cancel() override { cancelled_ = true; }

private:
    FileSource(int fd, int64_t size) : fd_(fd), size_(size) {}
    const int fd_;
    const int64_t size_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace xa
