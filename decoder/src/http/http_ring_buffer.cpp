#include "http/http_ring_buffer.h"

#include <algorithm>
#include <cstring>

namespace xa {

HttpRingBuffer::HttpRingBuffer(size_t capacity) : storage_(capacity) {}

size_t HttpRingBuffer::Write(const uint8_t* data, size_t size) {
    const size_t count = std::min(size, Free());
    // memcpy may not be given a null buffer even for no bytes, and writing
    // nothing may pass one.
    if (count == 0) return 0;
    const size_t tail = (head_ + size_) % storage_.size();
    const size_t first = std::min(count, storage_.size() - tail);
    std::memcpy(storage_.data() + tail, data, first);
    std::memcpy(storage_.data(), data + first, count - first);
    size_ += count;
    return count;
}

size_t HttpRingBuffer::Read(uint8_t* out, size_t size) {
    const size_t count = std::min(size, size_);
    // Emptying an empty ring passes no buffer at all, and memcpy may not
    // be given a null one even for no bytes.
    if (count == 0) return 0;
    const size_t first = std::min(count, storage_.size() - head_);
    std::memcpy(out, storage_.data() + head_, first);
    std::memcpy(out + first, storage_.data(), count - first);
    head_ = (head_ + count) % storage_.size();
    size_ -= count;
    return count;
}

}  // namespace xa
