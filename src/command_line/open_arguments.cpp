#include "command_line/open_arguments.h"

#include "accepted_names/accepted_audio.h"
#include "model/player_commands.h"

std::vector<QByteArray> OpenArguments(PlayerCommands& commands, const std::vector<QByteArray>& items) {
    std::vector<QByteArray> files;
    std::vector<QByteArray> streams;
    for (const QByteArray& item : items) (IsStreamAddress(item) ? streams : files).push_back(item);

    // One input plays at a time: the first item decides, a stream address
    // only when no file of the list went in before it.
    const bool streamGivenFirst = !streams.empty() && items.front() == streams.front();
    PlayerCommands::Appended appended;
    if (!files.empty()) appended = streamGivenFirst ? commands.Append(files) : commands.AppendAndPlay(files);
    std::vector<QByteArray> lines = appended.Lines;
    const bool streamPlays = !streams.empty() && (streamGivenFirst || !appended.Any);
    if (streamPlays) commands.OpenStream(streams.front());
    for (size_t i = streamPlays ? 1 : 0; i < streams.size(); ++i)
        lines.push_back("only one stream plays at a time, not opened: " + streams[i]);
    return lines;
}
