#include "command_line/open_arguments.h"

#include "model/player_commands.h"
#include "name_intake/name_intake.h"

std::vector<QByteArray> OpenArguments(PlayerCommands& commands, const std::vector<QByteArray>& items) {
    std::vector<QByteArray> files;
    std::vector<QByteArray> streams;
    // Whatever the intake rule refuses goes with the files, which say why.
    bool streamGivenFirst = false;
    for (const QByteArray& item : items) {
        const TTakenName taken = TakeName(item, {});
        const bool stream = taken.Taken() && taken.IsStream();
        if (stream && files.empty() && streams.empty()) streamGivenFirst = true;
        (stream ? streams : files).push_back(stream ? taken.Name : item);
    }

    // One input plays at a time: the first item decides, a stream address
    // only when no file of the list went in before it.
    PlayerCommands::Appended appended;
    if (!files.empty()) appended = streamGivenFirst ? commands.Append(files) : commands.AppendAndPlay(files);
    std::vector<QByteArray> lines = appended.Lines;
    const bool streamPlays = !streams.empty() && (streamGivenFirst || !appended.Any);
    if (streamPlays) commands.OpenStream(streams.front());
    for (size_t i = streamPlays ? 1 : 0; i < streams.size(); ++i)
        lines.push_back("only one stream plays at a time, not opened: " + streams[i]);
    return lines;
}
