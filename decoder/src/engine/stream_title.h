#pragma once
// The title a stream is shown under in the desktop's mixer.
#include <cstddef>
#include <string>

#include "engine/byte_source.h"

namespace xa {

// A mixer shows a line, and a sound server refuses a stream whose
// properties pass its message size (PulseAudio's is 64 KiB), which a
// tag or a station's title can: longer titles are cut.
constexpr size_t kStreamTitleBytes = 256;

// The input's title tag, else the last part of its path, or a network
// address as it is; at most kStreamTitleBytes, cut before a UTF-8
// character that would not fit whole.
std::string StreamTitle(const Properties& tags, const std::string& name);

}  // namespace xa
