/*
 * Collects a stream's first bytes and serves them ahead of the rest; KeepMore belongs before the
 * first Read, since both advance the same stream.
 */
#include "media/replay_source.h"

#include <algorithm>
#include <cstring>

namespace xa {

bool ReplaySource::KeepMore() {
    uint8_t chunk[4096];
    const int64_t n = stream_->Read(chunk, sizeof chunk);
    if (n <= 0) return false;
    kept_.insert(kept_.end(), chunk, chunk + n);
    return true;
}

int64_t ReplaySource::Read(uint8_t* buffer, size_t size) {
    if (next_ < kept_.size()) {
        // A short count is normal here: with 100 kept bytes left, a 4096-byte request returns 100
        // without touching the stream.
        const size_t count = std::min(size, kept_.size() - next_);
        std::memcpy(buffer, kept_.data() + next_, count);
        next_ += count;
        if (next_ == kept_.size()) {
            kept_ = {};
            next_ = 0;
        }
        return static_cast<int64_t>(count);
    }
    return stream_->Read(buffer, size);
}

}  // namespace xa
