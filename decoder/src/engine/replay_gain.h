#pragma once
// ReplayGain: each file played at the loudness its tags were measured to,
// applied to its samples as they are decoded, so that the change comes
// exactly where a gapless next file's samples begin and before the
// equalizer's limiter sees them.
#include <memory>

#include "engine/byte_source.h"
#include "engine/decoder.h"

namespace xa {

struct ReplayGainSettings {
    int mode = 0;            // XA_REPLAY_GAIN_*
    double preamp_db = 0;    // added to every tagged gain
    double untagged_db = 0;  // for files without a gain
};

// The factor for a file with TAGS: its track (or album) gain, falling back
// to the other one, plus the preamp, or the untagged gain; no louder than
// its peak allows, so that the scale never exceeds 1/peak. Keys in any
// letter case: REPLAYGAIN_TRACK_GAIN "-6.00 dB" with _PEAK "0.98" (ID3
// TXXX, Vorbis and FLAC comments, APE, MP4 freeform), or Opus's
// R128_TRACK_GAIN "-1280" (Q7.8 dB relative to -23 LUFS, 5 dB below the
// ReplayGain reference; the header's output gain is applied by the
// decoder).
float ReplayGainScale(const Properties& tags, const ReplayGainSettings& settings);

// DECODER's frames times its scale; a file's scale is fixed when it opens.
std::unique_ptr<Decoder> WithReplayGain(std::unique_ptr<Decoder> decoder, const ReplayGainSettings& settings);

}  // namespace xa
