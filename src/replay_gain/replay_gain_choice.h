#pragma once
// The user's ReplayGain choice as Corvanel.ini keeps it ([ReplayGain]) and
// as the decoder takes it.
class TIniFile;

enum class ReplayGainMode { Automatic = 0, Track = 1, Album = 2, Off = 3 };

struct ReplayGainChoice {
    ReplayGainMode mode = ReplayGainMode::Automatic;
    int preampDb = 0;    // added to every tagged gain
    int untaggedDb = 0;  // for files without a gain
    bool operator==(const ReplayGainChoice&) const = default;
};

// Gains a hand-edited file may name; beyond them a preamp only clips.
constexpr int kReplayGainLimitDb = 15;

// The decoder's XA_REPLAY_GAIN_*: automatic is the album's gain while the
// list plays in its order (an album then keeps its own dynamics), a track's
// own gain when it is shuffled.
int DecoderReplayGainMode(ReplayGainMode mode, bool shuffled);

// An unknown mode reads as automatic; gains are held within the limit.
ReplayGainChoice ReadReplayGainChoice(const TIniFile& ini);
void WriteReplayGainChoice(TIniFile& ini, const ReplayGainChoice& choice);
