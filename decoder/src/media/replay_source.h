#pragma once
// A live stream read twice at its start: what the choice of decoder looked
// at is handed out again, from a given offset, to the decoder that takes
// the stream; after that every read goes to the stream itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/byte_source.h"

namespace xa {

class ReplaySource final : public ByteSource {
public:
    explicit ReplaySource(ByteSource* stream) : stream_(stream) {}

    // Keeps one more read of the stream; false at its end or on failure.
    bool KeepMore();
    const std::vector<uint8_t>& Kept() const { return kept_; }
    // The next read starts at this offset of the kept bytes.
    void ReplayFrom(size_t offset) { next_ = offset < kept_.size() ? offset : kept_.size(); }

    int64_t Read(uint8_t* buffer, size_t size) override;
    bool Seek(int64_t) override { return false; }
    int64_t Size() const override { return -1; }
    bool IsLive() const override { return true; }
    void Cancel() override { stream_->Cancel(); }

private:
    ByteSource* const stream_;
    std::vector<uint8_t> kept_;
    size_t next_ = 0;
};

}  // namespace xa
