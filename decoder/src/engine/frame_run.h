#pragma once
// Finding where a framed stream starts: the same walk for MPEG audio and
// ADTS, which differ only in their headers.
#include <cstddef>
#include <cstdint>

namespace xa {

// The first offset below `last` from which `frames` frame headers follow
// one another, each frame as long as its header says and `alike` the
// first; -1 if there is none. `parse(p, &header)` reads the kHeaderBytes at
// p and returns the frame's length, 0 when they hold no header.
template <size_t kHeaderBytes, typename Header, typename Parse, typename Alike>
int64_t FindFrameRun(const uint8_t* data, size_t size, size_t last, int frames, Parse parse, Alike alike) {
    for (size_t start = 0; start < last; ++start) {
        Header first{}, next{};
        size_t at = start;
        size_t length = 0;
        int found = 0;
        while (found < frames && at + kHeaderBytes <= size && (length = parse(data + at, &next)) > 0 &&
               (found == 0 || alike(first, next))) {
            if (found++ == 0) first = next;
            at += length;
        }
        if (found == frames) return static_cast<int64_t>(start);
    }
    return -1;
}

}  // namespace xa
