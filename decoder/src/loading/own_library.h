#pragma once
// The engine's own shared libraries lie in one folder: each is opened from
// the folder of the library that asks for it.
#include <mutex>
#include <string>

namespace xa {

// Opens `file` from the folder of the calling library and returns what its
// `entry` function returns, or null with the reason, worded
// "Cannot load the media library: …". A library once opened is never
// unloaded: its sound devices and threads may outlive any player.
const void* OpenOwnLibrary(const char* file, const char* entry, std::string* error);

// The table a library of our own hands out, loaded once per process by the
// first thread that asks; tried again at the next call while it cannot be
// had (the file may be put back). One library per table type.
template <typename Table>
const Table* LoadOwnLibraryOnce(const char* file, const char* entry, std::string* error) {
    static std::mutex mu;
    static const Table* table = nullptr;
    std::lock_guard lock(mu);
    if (!table) table = static_cast<const Table*>(OpenOwnLibrary(file, entry, error));
    return table;
}

}  // namespace xa
