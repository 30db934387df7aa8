#pragma once
// The engine's own shared libraries lie in one folder: each is opened from
// the folder of the library that asks for it.
#include <string>

namespace xa {

// Opens `file` from the folder of the calling library and returns what its
// `entry` function returns, or null with the reason, worded
// "Cannot load the media library: …". A library once opened is never
// unloaded: its sound devices and threads may outlive any player.
const void* OpenOwnLibrary(const char* file, const char* entry, std::string* error);

}  // namespace xa
