#pragma once
// The versions of the settings and list file that the writer produces, one
// per round, so that the checker can tell every complete version apart from
// anything torn.
#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace crash_safety {

struct SettingsKey {
    const char* section;
    const char* key;
};

// The twelve keys in the order the player writes them when it closes.
inline constexpr std::array<SettingsKey, 12> kSettingsKeys{{
    {"Equalizer", "lide"},
    {"Equalizer", "Rock"},
    {"Playlist", "Playlist"},
    {"Playlist", "Color"},
    {"Radio", "Playlist"},
    {"Radio", "Color"},
    {"Radio", "Items"},
    {"Radio", "Edit"},
    {"Control", "Painel"},
    {"Control", "Color"},
    {"Control", "Vol"},
    {"Control", "VolM"},
}};

// Rounds stay below this so that a value names its round and its key.
inline constexpr int kMaxRound = 20'000'000;

// The value key number `key` gets in round `round`: round * 100 + key.
int SettingsValue(int round, int key);

// The list of round `round`: its first entry names the round; the length
// changes from round to round so that a cut-off file cannot pass for a
// shorter version, and the paths hold non-ASCII bytes.
std::vector<QByteArray> ListEntries(int round);

}  // namespace crash_safety
