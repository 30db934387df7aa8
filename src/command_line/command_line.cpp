/*
 * Sorts the program's arguments into one action and a list of names to open, and builds the usage,
 * help and version texts. Nothing is printed or opened here; the caller acts on the result.
 * Arguments are read left to right, and an unknown option ends the reading at once.
 */
#include "command_line/command_line.h"

#include "accepted_names/accepted_audio.h"
#include "name_intake/name_intake.h"

TCommandLine ParseCommandLine(const std::vector<QByteArray>& args, const QByteArray& cwd) {
    TCommandLine line;
    // Cleared by the first "--"; from then on "--help" or even another "--" is taken as a name.
    bool options = true;
    for (const QByteArray& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--help") {
            // The first of the two wins: "--version --help" stays Version. Names after it are
            // still collected.
            if (line.What == TCommandLine::Action::Start) line.What = TCommandLine::Action::Help;
        } else if (options && arg == "--version") {
            if (line.What == TCommandLine::Action::Start) line.What = TCommandLine::Action::Version;
        } else if (options && arg.startsWith('-') && arg != "-") {
            // Overrides an earlier help or version request. A lone "-" does not come here but
            // counts as a name.
            line.What = TCommandLine::Action::Usage;
            line.BadOption = arg;
            return line;
        } else if (!arg.isEmpty()) {
            // Made out as far as the caller's folder matters; the player that
            // opens them refuses what it cannot take, and says so.
            line.Items.push_back(TakeName(arg, cwd).Name);
        }
    }
    return line;
}

QByteArray UsageText() { return "usage: corvanel [--help] [--version] [FILE|URL]...\n"; }

// The audio extensions follow the filter, "*.mp3;*.wav" becoming "mp3 wav"; the playlist ones are
// typed in and need changing by hand.
QByteArray HelpText() {
    // The extensions are the Open Files filter's first choice, "*.mp3;*.wav;...".
    const QString extensions = AudioFilesFilter().section('|', 1, 1).remove("*.").replace(';', ' ');
    return UsageText() +
           "\n"
           "Plays audio files and internet radio.\n"
           "\n"
           "  FILE       an audio file, a folder of them or a playlist file, appended\n"
           "             to the playlist; the first one is played (file:// addresses\n"
           "             name files too);\n"
           "             audio files: " +
           extensions.toUtf8() +
           "\n"
           "             playlists: m3u m3u8 pls xspf\n"
           "  URL        an http:// or https:// stream address, opened as typed\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n"
           "\n"
           "A player already running for the same settings takes the files and\n"
           "addresses over; without any it comes to the front.\n";
}

// The literals are joined at compile time, so CORVANEL_VERSION must be a quoted string.
QByteArray VersionText() { return "corvanel " CORVANEL_VERSION "\n"; }
