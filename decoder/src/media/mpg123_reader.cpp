/*
 * Lets libmpg123 read a ByteSource through C callbacks that get the reader back as their handle.
 * Reads are served from one buffer, refilled when it is used up. The source stands at the buffer's
 * end while position_ follows what libmpg123 has taken, so position_ - taken_ is the file offset
 * of the buffer's first byte.
 */
#include "media/mpg123_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace xa {
namespace {

// A read this large takes many frames at once: a few reads a second while
// playing, and a length scan crosses most frames within the buffer.
constexpr size_t kReadBufferSize = 32 * 1024;

}  // namespace

Mpg123Reader::Mpg123Reader(ByteSource* source) : source_(source), buffer_(kReadBufferSize) {}

bool Mpg123Reader::OpenOn(mpg123_handle* handle) {
    return mpg123_replace_reader_handle(handle, &Read, &Lseek, nullptr) == MPG123_OK &&
           mpg123_open_handle(handle, this) == MPG123_OK;
}

mpg123_ssize_t Mpg123Reader::Read(void* self, void* out, size_t size) {
    return static_cast<Mpg123Reader*>(self)->ReadSome(static_cast<uint8_t*>(out), size);
}

off_t Mpg123Reader::Lseek(void* self, off_t offset, int whence) {
    return static_cast<Mpg123Reader*>(self)->SeekTo(offset, whence);
}

mpg123_ssize_t Mpg123Reader::ReadSome(uint8_t* out, size_t size) {
    if (taken_ == filled_) {
        const int64_t n = source_->Read(buffer_.data(), buffer_.size());
        // Zero is the end of the stream, a negative count an error; the old buffer stays valid for
        // seeking back.
        if (n <= 0) return n == 0 ? 0 : -1;
        filled_ = static_cast<size_t>(n);
        taken_ = 0;
    }
    const size_t count = std::min(size, filled_ - taken_);
    std::memcpy(out, buffer_.data() + taken_, count);
    taken_ += count;
    position_ += static_cast<int64_t>(count);
    return static_cast<mpg123_ssize_t>(count);
}

off_t Mpg123Reader::SeekTo(off_t offset, int whence) {
    int64_t target;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = position_ + offset; break;
    case SEEK_END: {
        const int64_t size = source_->Size();
        if (size < 0) return -1;
        target = size + offset;
        break;
    }
    default: return -1;
    }
    // Also answers a query of the position (SEEK_CUR with 0), even on a live source.
    if (target == position_) return static_cast<off_t>(target);
    // Within the buffer: no read of the source again.
    const int64_t buffer_start = position_ - static_cast<int64_t>(taken_);
    // With position_ 40000 and taken_ 7232 the buffer starts at 32768; a seek to 50000 sets taken_
    // to 17232.
    if (target >= buffer_start && target < buffer_start + static_cast<int64_t>(filled_) && !source_->IsLive()) {
        taken_ = static_cast<size_t>(target - buffer_start);
        position_ = target;
        return static_cast<off_t>(target);
    }
    if (target < 0 || source_->IsLive() || !source_->Seek(target)) return -1;
    // Emptied only once the source has moved, so a failed seek changes nothing here; the next read
    // refills from target.
    taken_ = filled_ = 0;
    position_ = target;
    return static_cast<off_t>(target);
}

}  // namespace xa
