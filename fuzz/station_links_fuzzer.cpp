// What a station's link answers, read the way the network source reads
// it: its kind by type and first bytes, a station list's entries or an HLS
// playlist's variants and segments (with their keys), each address
// resolved against the list's own. Checked beyond not crashing: nothing but an http or https
// address ever comes out of the resolution, and every duration that paces
// reloads and retries is a sane number of seconds.
//
// Input layout: bytes up to the first LF are the content type, the rest is
// the body.
#include <strings.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "http/hls_playlist.h"
#include "http/link_address.h"
#include "http/station_links.h"

namespace {

const std::string kBase = "http://radio.example:8000/lists/station";

void CheckAddress(const std::string& link) {
    const std::optional<std::string> address = xa::ResolveLink(kBase, link);
    if (!address) return;
    if (strncasecmp(address->c_str(), "http://", 7) != 0 && strncasecmp(address->c_str(), "https://", 8) != 0) abort();
}

// A key is either usable or says why not; only a usable one is fetched.
void CheckKey(const xa::HlsKey& key) {
    if (!key.fault.empty()) return;
    if (key.method == xa::HlsKey::Method::kNone) {
        if (!key.uri.empty() || key.iv) abort();
        return;
    }
    if (key.uri.empty()) abort();
    CheckAddress(key.uri);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lf = input.find('\n');
    const std::string_view type = lf == std::string_view::npos ? std::string_view() : input.substr(0, lf);
    const std::string_view body = lf == std::string_view::npos ? input : input.substr(lf + 1);
    xa::LinkKindOf(type, body.substr(0, 64));
    xa::IsNonAudioType(type);
    for (const std::string& entry : xa::StationListEntries(body)) CheckAddress(entry);
    const xa::HlsPlaylist playlist = xa::ParseHlsPlaylist(body);
    if (const xa::HlsVariant* variant = xa::ChooseHlsVariant(playlist, 1'000'000)) CheckAddress(variant->uri);
    // Reloads and retries are paced by these: they must be usable numbers.
    const auto sane = [](double seconds) {
        return std::isfinite(seconds) && seconds > 0 && seconds <= xa::kHlsMaxTarget;
    };
    if (!sane(playlist.target_duration) || playlist.target_duration < xa::kHlsMinTarget) abort();
    for (const xa::HlsSegment& segment : playlist.segments) {
        CheckAddress(segment.uri);
        if (!sane(segment.duration)) abort();
        CheckKey(segment.key);
    }
    if (!playlist.map_uri.empty()) CheckAddress(playlist.map_uri);
    CheckKey(playlist.map_key);
    return 0;
}
