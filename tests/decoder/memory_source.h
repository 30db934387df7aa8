/*
 * Serves a fixed byte vector to a decoder under test, with one position that Read and Seek share
 * and options that make reads short, failing or unseekable.
 */
#pragma once
// Bytes in memory as a decoder's input, with the ways real sources differ:
// not seekable, live, short reads, failing from some offset on.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/byte_source.h"

using Bytes = std::vector<uint8_t>;

struct SourceOptions {
    bool seekable = true;
    bool live = false;
    size_t max_read = std::numeric_limits<size_t>::max();
    int64_t fail_at = -1;  // reads fail from this offset on
};

class MemorySource final : public xa::ByteSource {
public:
    explicit MemorySource(Bytes data, SourceOptions options = {}) : data_(std::move(data)), options_(options) {}
    int64_t Read(uint8_t* buffer, size_t size) override {
        ++reads_;
        if (options_.fail_at >= 0 && static_cast<int64_t>(pos_) >= options_.fail_at) return -1;
        // The smallest limit wins; at the end of the data that is 0, which Read returns as the
        // end, apart from -1 for failure. Seek refuses offsets past the size, so the subtraction
        // cannot wrap.
        size_t count = std::min({size, options_.max_read, data_.size() - pos_});
        // With fail_at 100 and the position at 90, a read of 50 gives 10 bytes and the next one
        // returns -1.
        if (options_.fail_at >= 0) count = std::min(count, static_cast<size_t>(options_.fail_at) - pos_);
        if (count > 0) std::memcpy(buffer, data_.data() + pos_, count);
        pos_ += count;
        return static_cast<int64_t>(count);
    }
    bool Seek(int64_t offset) override {
        if (!options_.seekable || offset < 0 || static_cast<uint64_t>(offset) > data_.size()) return false;
        pos_ = static_cast<size_t>(offset);
        return true;
    }
    int64_t Size() const override { return static_cast<int64_t>(data_.size()); }
    bool IsLive() const override { return options_.live; }
    void Cancel() override {}
    int reads() const { return reads_; }

private:
    const Bytes data_;
    const SourceOptions options_;
    size_t pos_ = 0;
    int reads_ = 0;
};
