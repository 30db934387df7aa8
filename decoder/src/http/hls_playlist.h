#pragma once
// The parts of an HLS playlist (RFC 8216) a radio needs: the variants of a
// master playlist, and the segments, target duration and end mark of a
// media playlist, and how each segment is encrypted. Addresses are as
// written (relative ones still relative).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xa {

// Reloads are paced by the target duration: the floor keeps a list that
// asks for less from being fetched many times a second; no standard
// packager writes more than the ceiling, so more is taken as a fault; the
// default is what RFC 8216's authors recommend to packagers (6 s).
constexpr double kHlsMinTarget = 1;
constexpr double kHlsMaxTarget = 60;
constexpr double kHlsDefaultTarget = 6;

struct HlsVariant {
    std::string uri;
    uint64_t bandwidth = 0;  // bits per second; 0 when not given
};

// The EXT-X-KEY tag in force: it holds for the segments (and the
// initialisation section) after it, up to the next one.
struct HlsKey {
    enum class Method { kNone, kAes128 };
    Method method = Method::kNone;
    std::string uri;  // of the 16-byte key, as written
    // From the tag; without one a segment's IV is its media sequence number.
    std::optional<std::array<uint8_t, 16>> iv;
    // Why what this key covers cannot be played (a method or key format
    // other than AES-128 with plain keys, a malformed IV, no key address);
    // empty when it can.
    std::string fault;
};

struct HlsSegment {
    std::string uri;
    uint64_t sequence = 0;  // media sequence number
    double duration = 0;    // seconds, from EXTINF; the target duration when it gives none that is usable
    HlsKey key;
};

struct HlsPlaylist {
    bool master = false;
    std::vector<HlsVariant> variants;  // of a master playlist
    std::vector<HlsSegment> segments;  // of a media playlist, in order
    // Seconds, always finite and within [kHlsMinTarget, kHlsMaxTarget]: a
    // missing value, or one that is not a number, not above 0 or beyond
    // the range, gives kHlsDefaultTarget; a positive one below it is
    // raised to the floor.
    double target_duration = kHlsDefaultTarget;
    bool ended = false;      // EXT-X-ENDLIST: no segment will be added
    bool encrypted = false;  // an EXT-X-KEY other than METHOD=NONE
    std::string map_uri;     // EXT-X-MAP: the segments' initialisation section
    HlsKey map_key;          // the key in force at EXT-X-MAP
};

HlsPlaylist ParseHlsPlaylist(std::string_view text);

// The variant to play: the highest bandwidth up to max_bandwidth, else the
// lowest above it; the first when none says its bandwidth. Null for none.
const HlsVariant* ChooseHlsVariant(const HlsPlaylist& master, uint64_t max_bandwidth);

}  // namespace xa
