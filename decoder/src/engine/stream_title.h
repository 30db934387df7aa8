#pragma once
// The title a stream is shown under in the desktop's mixer.
#include <string>

#include "engine/byte_source.h"

namespace xa {

// The input's title tag, else the last part of its path, or a network
// address as it is.
std::string StreamTitle(const Properties& tags, const std::string& name);

}  // namespace xa
