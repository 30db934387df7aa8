#pragma once
// Every table of functions that one of our libraries hands another across a
// .so boundary starts with the version of its layout, which the loading side
// checks before it calls anything through it: a library left from another
// build is refused with the reason, never called through a table of another
// shape. The version covers the classes the table's functions hand out
// (Decoder, ByteSource, AudioOutput): a new virtual function in one of them
// is a new major number as well.
#include <cstdint>

namespace xa {

struct TableVersion {
    // Another major number: entries changed or moved, so only the same
    // major is taken. A higher minor number: entries added at the end, so a
    // table of at least the loader's minor has all the loader calls.
    uint32_t major;
    uint32_t minor;
};

constexpr bool TableFits(TableVersion found, TableVersion wanted) {
    return found.major == wanted.major && found.minor >= wanted.minor;
}

}  // namespace xa
