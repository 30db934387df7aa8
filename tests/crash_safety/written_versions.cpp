/*
 * Everything here depends on the round alone, so separate processes arrive at identical content.
 */
#include "written_versions.h"

namespace crash_safety {

int SettingsValue(int round, int key) { return round * 100 + key; }

std::vector<QByteArray> ListEntries(int round) {
    std::vector<QByteArray> entries;
    entries.push_back("/round/" + QByteArray::number(round));
    // Between 300 and 999 entries: round 7 gives 559, round 8 gives 596.
    const int count = 300 + (round * 37) % 700;
    for (int i = 0; i < count; ++i)
        entries.push_back("/home/user/Music/Album " + QByteArray::number(round % 97) + "/" + QByteArray::number(i) +
                          " - Canci\xc3\xb3n \xe2\x99\xab.mp3");
    return entries;
}

}  // namespace crash_safety
