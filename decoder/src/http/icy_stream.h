#pragma once
// Splits an ICY body into audio and metadata blocks: after every metaint
// audio bytes comes one length byte n and n*16 bytes of metadata.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace xa {

class IcyStream {
public:
    using AudioSink = std::function<void(const uint8_t* data, size_t size)>;
    using MetadataSink = std::function<void(const std::string& block)>;

    // metaint 0: the body is audio only.
    explicit IcyStream(size_t metaint);

    // Any chunking of the body gives the same calls in the same order;
    // empty metadata blocks are not passed on.
    void Feed(const uint8_t* data, size_t size, const AudioSink& audio, const MetadataSink& metadata);

private:
    enum class Phase { kAudio, kLength, kMetadata };

    size_t metaint_;
    Phase phase_;
    size_t remaining_;   // bytes left in the current audio run or metadata block
    std::string block_;  // at most 255 * 16 bytes, the protocol's limit
};

}  // namespace xa
