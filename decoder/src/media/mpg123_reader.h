#pragma once
// libmpg123's view of a ByteSource: POSIX-like read and lseek, buffered.
// A seek within the buffered bytes moves in the buffer: libmpg123 skips
// over each frame it only counts with a seek of its own.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <mpg123.h>

#include "engine/byte_source.h"

namespace xa {

class Mpg123Reader {
public:
    // The source must outlive the reader.
    explicit Mpg123Reader(ByteSource* source);

    // Hands this reader to the handle and opens it; false when it does not open.
    bool OpenOn(mpg123_handle* handle);

private:
    static mpg123_ssize_t Read(void* self, void* out, size_t size);
    static off_t Lseek(void* self, off_t offset, int whence);
    mpg123_ssize_t ReadSome(uint8_t* out, size_t size);
    off_t SeekTo(off_t offset, int whence);

    ByteSource* const source_;
    std::vector<uint8_t> buffer_;
    size_t filled_ = 0, taken_ = 0;
    int64_t position_ = 0;  // of the next byte handed out
};

}  // namespace xa
