#pragma once
// Files and folders dragged from a file manager (text/uri-list with file://
// addresses) and dropped anywhere on the window.
#include <QByteArray>
#include <vector>

class PlayerCommands;
class PlayerState;
class QWidget;

void AcceptFileDrops(QWidget& window, PlayerCommands& commands, const PlayerState& state);

// What a drop does with its local paths: appends them as the command line
// does, and plays the first appended track only when nothing plays (a
// station that refills its buffer plays), so a drop never cuts off what the
// user is listening to.
void DropFiles(PlayerCommands& commands, const PlayerState& state, const std::vector<QByteArray>& paths);
