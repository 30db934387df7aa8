// Writes the settings file and the list file of a program folder over and
// over through the player's own file code, until it is killed.
//
//   settings_writer DIR FIRST_ROUND [once]
//
// Each round writes DIR/Corvanel.pls with ListEntries(round), then the
// twelve settings keys of DIR/Corvanel.ini one by one with
// SettingsValue(round, key). Before the first write it sends one byte to
// standard output so that the caller knows writing is under way; with
// "once" it stops after the first round and sends nothing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "widgets/exception.h"
#include "widgets/ini_file.h"
#include "playlist/list_file.h"
#include "written_versions.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: settings_writer DIR FIRST_ROUND [once]\n");
        return 2;
    }
    const QByteArray dir = QByteArray(argv[1]) + "/";
    const bool once = argc > 3 && std::strcmp(argv[3], "once") == 0;
    TIniFile ini(dir + "Corvanel.ini");
    if (!once && ::write(STDOUT_FILENO, "w", 1) != 1) return 1;
    try {
        for (int round = std::atoi(argv[2]); round < crash_safety::kMaxRound; ++round) {
            WriteListFile(dir + "Corvanel.pls", crash_safety::ListEntries(round));
            for (size_t k = 0; k < crash_safety::kSettingsKeys.size(); ++k) {
                const auto& key = crash_safety::kSettingsKeys[k];
                ini.WriteInteger(key.section, key.key, crash_safety::SettingsValue(round, int(k)));
            }
            if (once) return 0;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
