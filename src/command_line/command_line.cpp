#include "command_line/command_line.h"

#include <QUrl>
#include <cctype>

#include "accepted_names/accepted_audio.h"
#include "names_to_tracks/names_to_tracks.h"

namespace {

bool StartsWithNoCase(const QByteArray& text, const char* prefix) {
    return text.left(qsizetype(qstrlen(prefix))).toLower() == prefix;
}

// "scheme://" with a scheme of letters, digits, "+", "-" or "." after a
// letter, as RFC 3986 spells it.
bool HasScheme(const QByteArray& item) {
    const qsizetype colon = item.indexOf("://");
    if (colon <= 0 || !std::isalpha(static_cast<unsigned char>(item[0]))) return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const char c = item[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

QByteArray Absolute(QByteArray path, const QByteArray& cwd) {
    if (path.startsWith('/')) return path;
    while (path.startsWith("./")) path.remove(0, 2);
    return cwd.endsWith('/') ? cwd + path : cwd + '/' + path;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<QByteArray>& args, const QByteArray& cwd) {
    TCommandLine line;
    bool options = true;
    for (const QByteArray& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--help") {
            if (line.What == TCommandLine::Action::Start) line.What = TCommandLine::Action::Help;
        } else if (options && arg == "--version") {
            if (line.What == TCommandLine::Action::Start) line.What = TCommandLine::Action::Version;
        } else if (options && arg.startsWith('-') && arg != "-") {
            line.What = TCommandLine::Action::Usage;
            line.BadOption = arg;
            return line;
        } else if (IsStreamAddress(arg)) {
            line.Items.push_back(arg);
        } else if (StartsWithNoCase(arg, "file://")) {
            const QByteArray path = LocalPathOf(QUrl::fromEncoded(arg, QUrl::StrictMode));
            if (path.isEmpty()) line.Refused.push_back(arg);
            else line.Items.push_back(path);
        } else if (HasScheme(arg)) {
            line.Refused.push_back(arg);
        } else if (!arg.isEmpty()) {
            line.Items.push_back(Absolute(arg, cwd));
        }
    }
    return line;
}

QByteArray UsageText() { return "usage: corvanel [--help] [--version] [FILE|URL]...\n"; }

QByteArray HelpText() {
    // The extensions are the Open Files filter's first choice, "*.mp3;*.wav;...".
    const QString extensions = AudioFilesFilter().section('|', 1, 1).remove("*.").replace(';', ' ');
    return UsageText() +
           "\n"
           "Plays audio files and internet radio.\n"
           "\n"
           "  FILE       an audio file, or a folder of them, appended to the playlist;\n"
           "             the first one is played (file:// addresses name files too);\n"
           "             audio files: " +
           extensions.toUtf8() +
           "\n"
           "  URL        an http:// or https:// stream address, opened as typed\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n"
           "\n"
           "A player already running for the same settings takes the files and\n"
           "addresses over; without any it comes to the front.\n";
}

QByteArray VersionText() { return "corvanel " CORVANEL_VERSION "\n"; }
