#pragma once
// The parts of an HLS playlist (RFC 8216) a radio needs: the variants of a
// master playlist, and the segments, target duration and end mark of a
// media playlist. Addresses are as written (relative ones still relative).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xa {

struct HlsVariant {
    std::string uri;
    uint64_t bandwidth = 0;  // bits per second; 0 when not given
};

struct HlsSegment {
    std::string uri;
    uint64_t sequence = 0;  // media sequence number
};

struct HlsPlaylist {
    bool master = false;
    std::vector<HlsVariant> variants;  // of a master playlist
    std::vector<HlsSegment> segments;  // of a media playlist, in order
    double target_duration = 0;        // seconds
    bool ended = false;                // EXT-X-ENDLIST: no segment will be added
    bool encrypted = false;            // an EXT-X-KEY other than METHOD=NONE
    std::string map_uri;               // EXT-X-MAP: the segments' initialisation section
};

HlsPlaylist ParseHlsPlaylist(std::string_view text);

// The variant to play: the highest bandwidth up to max_bandwidth, else the
// lowest above it; the first when none says its bandwidth. Null for none.
const HlsVariant* ChooseHlsVariant(const HlsPlaylist& master, uint64_t max_bandwidth);

}  // namespace xa
