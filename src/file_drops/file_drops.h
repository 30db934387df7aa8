#pragma once
// Files and folders dragged from a file manager (text/uri-list with file://
// addresses) and dropped anywhere on the window.
#include <QByteArray>
#include <vector>

class TForm1;

void AcceptFileDrops(TForm1& form);

// What a drop does with its local paths: appends them as the command line
// does, and plays the first appended track only when nothing plays, so a
// drop never cuts off what the user is listening to.
void DropFiles(TForm1& form, const std::vector<QByteArray>& paths);
