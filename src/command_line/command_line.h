#pragma once
// corvanel [FILE|URL]...: what a start was asked to open.
#include <QByteArray>
#include <vector>

struct TCommandLine {
    enum class Action { Start, Help, Version, Usage };
    Action What = Action::Start;
    // In the order given: local paths made absolute (a file:// address turned
    // into its path), http(s) addresses as they were typed, and the rest as
    // given, for the player to refuse.
    std::vector<QByteArray> Items;
    // The option that was not understood, for the usage message.
    QByteArray BadOption;
};

// `args` without the program name; `cwd` is the folder relative paths are
// taken from.
TCommandLine ParseCommandLine(const std::vector<QByteArray>& args, const QByteArray& cwd);

QByteArray HelpText();
QByteArray UsageText();
QByteArray VersionText();
