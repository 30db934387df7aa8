#pragma once
// The engine's own shared libraries lie in one folder: each is opened from
// the folder of the library that asks for it.
#include <cstddef>
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/table_version.h"

namespace xa {

// Opens `file` from the folder of the calling library and returns the table
// its `entry` function returns, or null with the reason, worded "Cannot load
// the media library: …". A table whose version does not fit `wanted` is
// refused and its library closed again, so that a fitting one put back at
// the same place is loaded at the next call. A library once accepted is
// never unloaded: its sound devices and threads may outlive any player.
const void* OpenOwnLibrary(const char* file, const char* entry, TableVersion wanted, std::string* error);

// The table a library of our own hands out, loaded once per process by the
// first thread that asks; tried again at the next call while it cannot be
// had (the file may be put back). One library per table type.
template <typename Table>
const Table* LoadOwnLibraryOnce(const char* file, const char* entry, std::string* error) {
    static_assert(std::is_standard_layout_v<Table> && offsetof(Table, version) == 0, "a table starts with its version");
    static std::mutex mu;
    static const Table* table = nullptr;
    std::lock_guard lock(mu);
    if (!table) table = static_cast<const Table*>(OpenOwnLibrary(file, entry, Table::kVersion, error));
    return table;
}

}  // namespace xa
