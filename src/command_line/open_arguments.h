#pragma once
// What a start was given, opened in the player: local files appended as
// Open Files appends them, and the first item played (a file's track, or a
// stream address opened as a typed one is). The first start does this once
// its own start-up is done; a later start hands its items over to it.
#include <QByteArray>
#include <vector>

class PlayerCommands;

// Returns a line for each item that could not be taken, for the starter to
// print.
std::vector<QByteArray> OpenArguments(PlayerCommands& commands, const std::vector<QByteArray>& items);
