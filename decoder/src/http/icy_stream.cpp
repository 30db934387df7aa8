/*
 * Runs a small state machine over the body, whose phase, remaining count and partial block survive
 * between calls, so a chunk may end anywhere. Audio goes straight from the caller's buffer to the
 * sink, while metadata is gathered until whole.
 */
#include "http/icy_stream.h"

#include <algorithm>

namespace xa {

IcyStream::IcyStream(size_t metaint) : metaint_(metaint), phase_(Phase::kAudio), remaining_(metaint) {}

void IcyStream::Feed(const uint8_t* data, size_t size, const AudioSink& audio, const MetadataSink& metadata) {
    if (metaint_ == 0) {
        if (size > 0) audio(data, size);
        return;
    }
    while (size > 0) {
        switch (phase_) {
        case Phase::kAudio: {
            // At least 1: both size and remaining_ are above zero here, so each turn makes
            // progress.
            const size_t count = std::min(size, remaining_);
            audio(data, count);
            data += count;
            size -= count;
            remaining_ -= count;
            if (remaining_ == 0) phase_ = Phase::kLength;
            break;
        }
        case Phase::kLength:
            // A length byte of 3 announces 48 bytes; 0 leads straight into the next audio run.
            remaining_ = static_cast<size_t>(*data) * 16;
            ++data;
            --size;
            block_.clear();
            phase_ = remaining_ == 0 ? Phase::kAudio : Phase::kMetadata;
            if (remaining_ == 0) remaining_ = metaint_;
            break;
        case Phase::kMetadata: {
            const size_t count = std::min(size, remaining_);
            block_.append(reinterpret_cast<const char*>(data), count);
            data += count;
            size -= count;
            remaining_ -= count;
            if (remaining_ == 0) {
                // The sink gets a reference to block_, which the next length byte clears, so text
                // to be kept must be copied.
                metadata(block_);
                phase_ = Phase::kAudio;
                remaining_ = metaint_;
            }
            break;
        }
        }
    }
}

}  // namespace xa
