#pragma once
// A fixed-size byte ring between the network thread and the reader. Not
// synchronised: its owner guards it with its own mutex.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace xa {

class HttpRingBuffer {
public:
    explicit HttpRingBuffer(size_t capacity);

    size_t Capacity() const { return storage_.size(); }
    size_t Size() const { return size_; }
    size_t Free() const { return storage_.size() - size_; }

    // Appends min(size, Free()) bytes; returns how many were taken.
    size_t Write(const uint8_t* data, size_t size);
    // Removes up to size bytes into out; returns how many were given.
    size_t Read(uint8_t* out, size_t size);

private:
    std::vector<uint8_t> storage_;
    size_t head_ = 0;  // index of the oldest byte
    size_t size_ = 0;
};

}  // namespace xa
