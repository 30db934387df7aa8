#pragma once
// A decoder whose first frames are left out: one opened at the start of a
// part of a stream (an HLS segment) plays from the place sought within it.
#include <cstdint>
#include <memory>

#include "engine/decoder.h"

namespace xa {

// DECODER's output without its first `frames` frames.
std::unique_ptr<Decoder> WithoutFirstFrames(std::unique_ptr<Decoder> decoder, uint64_t frames);

}  // namespace xa
