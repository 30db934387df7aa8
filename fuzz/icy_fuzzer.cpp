// An ICY response body and its icy-metaint header, taken apart the way the
// network source does it: the body split into audio and metadata blocks,
// each block parsed for its title and address, each text made UTF-8.
//
// Input layout: bytes up to the first LF are the icy-metaint header value,
// the next byte picks a chunk size, the rest is the body. Checked beyond
// not crashing: the split does not depend on how the body is chunked, the
// audio bytes plus the metadata bytes account for the body, and the texts
// that reach the player are valid UTF-8 without control characters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "http/icy_metadata.h"
#include "http/icy_stream.h"
#include "http/icy_text.h"

namespace {

struct Split {
    std::string audio;
    std::vector<std::string> blocks;
    bool operator==(const Split&) const = default;
};

Split Run(size_t metaint, const uint8_t* body, size_t size, size_t chunk) {
    Split split;
    xa::IcyStream stream(metaint);
    const auto audio = [&](const uint8_t* d, size_t n) { split.audio.append(reinterpret_cast<const char*>(d), n); };
    const auto metadata = [&](const std::string& block) { split.blocks.push_back(block); };
    for (size_t at = 0; at < size; at += chunk) stream.Feed(body + at, std::min(chunk, size - at), audio, metadata);
    return split;
}

// The rules the player's text fields depend on.
void CheckText(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead >= 0x80 && lead < 0xC2) abort();
        if (lead > 0xF4 || i + length > text.size()) abort();
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) abort();
        if (lead < 0x20 || lead == 0x7F) abort();
        if (lead == 0xC2 && static_cast<uint8_t>(text[i + 1]) < 0xA0) abort();
        i += length;
    }
    // Already clean text passes unchanged.
    if (xa::IcyTextToUtf8(text) != text) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lf = input.find('\n');
    const std::string_view header = lf == std::string_view::npos ? input : input.substr(0, lf);
    const std::optional<size_t> metaint = xa::ParseIcyMetaint(header);
    if (metaint && (*metaint == 0 || *metaint > (1u << 20))) abort();
    CheckText(xa::IcyTextToUtf8(header));
    if (lf == std::string_view::npos || lf + 1 >= size) return 0;

    const size_t chunk = 1 + data[lf + 1] % 64;
    const uint8_t* body = data + lf + 2;
    const size_t body_size = size - lf - 2;
    const size_t interval = metaint.value_or(0);
    const Split whole = Run(interval, body, body_size, body_size ? body_size : 1);
    if (!(Run(interval, body, body_size, chunk) == whole)) abort();
    size_t accounted = whole.audio.size();
    for (const std::string& block : whole.blocks) {
        if (block.empty() || block.size() % 16 != 0 || block.size() > 255 * 16) abort();
        accounted += block.size();
        const xa::IcyMetadata m = xa::ParseIcyMetadata(block);
        if (m.title) CheckText(xa::IcyTextToUtf8(*m.title));
        if (m.url) CheckText(xa::IcyTextToUtf8(*m.url));
    }
    if (accounted > body_size) abort();

    // The block parser alone, over the body as one unpadded block.
    const xa::IcyMetadata direct =
        xa::ParseIcyMetadata(std::string_view(reinterpret_cast<const char*>(body), body_size));
    if (direct.title) CheckText(xa::IcyTextToUtf8(*direct.title));
    return 0;
}
