/*
 * Picks the text that names a stream, then shortens it: Whole takes the first non-empty title tag
 * or falls back on the name, and Cut bounds the result.
 */
#include "engine/stream_title.h"

#include <strings.h>

namespace xa {
namespace {

std::string Cut(std::string title) {
    if (title.size() <= kStreamTitleBytes) return title;
    // title[end] is the first byte dropped: if a two-byte character sits at 255 and 256, end steps
    // back to 255 and both go.
    size_t end = kStreamTitleBytes;
    // Back over continuation bytes to the lead byte of the character cut.
    while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
    title.resize(end);
    return title;
}

std::string Whole(const Properties& tags, const std::string& name) {
    for (const auto& [key, value] : tags)
        if (strcasecmp(key.c_str(), "title") == 0 && !value.empty()) return value;
    if (name.find("://") != std::string::npos) return name;
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::string StreamTitle(const Properties& tags, const std::string& name) { return Cut(Whole(tags, name)); }

}  // namespace xa
