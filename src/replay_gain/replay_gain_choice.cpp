/*
 * Translates the ReplayGain choice into the decoder's constants and carries it to and from the ini
 * file. Limits are applied on reading only; writing stores the values as given.
 */
#include "replay_gain/replay_gain_choice.h"

#include <algorithm>

#include "widgets/ini_file.h"
#include "xaudio.h"

int DecoderReplayGainMode(ReplayGainMode mode, bool shuffled) {
    switch (mode) {
    case ReplayGainMode::Track: return XA_REPLAY_GAIN_TRACK;
    case ReplayGainMode::Album: return XA_REPLAY_GAIN_ALBUM;
    case ReplayGainMode::Off: return XA_REPLAY_GAIN_OFF;
    case ReplayGainMode::Automatic: break;
    }
    return shuffled ? XA_REPLAY_GAIN_TRACK : XA_REPLAY_GAIN_ALBUM;
}

ReplayGainChoice ReadReplayGainChoice(const TIniFile& ini) {
    ReplayGainChoice choice;
    const int mode = ini.ReadInteger("ReplayGain", "Mode", 0);
    // Works because the modes run from 0 to 3 without a gap and Off is the last. A 4 or a -1
    // leaves the default; a mode added after Off would too, until this bound moves.
    if (mode >= 0 && mode <= static_cast<int>(ReplayGainMode::Off)) choice.mode = static_cast<ReplayGainMode>(mode);
    // A stored 40 reads as 15, a -20 as -15.
    choice.preampDb = std::clamp(ini.ReadInteger("ReplayGain", "Preamp", 0), -kReplayGainLimitDb, kReplayGainLimitDb);
    choice.untaggedDb =
        std::clamp(ini.ReadInteger("ReplayGain", "Untagged", 0), -kReplayGainLimitDb, kReplayGainLimitDb);
    return choice;
}

void WriteReplayGainChoice(TIniFile& ini, const ReplayGainChoice& choice) {
    // The number is stored, so renumbering the modes would change what existing settings mean.
    ini.WriteInteger("ReplayGain", "Mode", static_cast<int>(choice.mode));
    ini.WriteInteger("ReplayGain", "Preamp", choice.preampDb);
    ini.WriteInteger("ReplayGain", "Untagged", choice.untaggedDb);
}
