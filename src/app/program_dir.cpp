/*
 * Derives the program's folder from its file path, with a slash at the end.
 */
#include "app/unit1.h"

QByteArray GetProgramDir(const QByteArray& programFile) {
    const qsizetype cut = programFile.lastIndexOf('/');
    QByteArray dir = cut < 0 ? QByteArray() : programFile.left(cut);
    // A bare name, or a file in the root, gives "/".
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

QByteArray TForm1::GetProgramDir() const { return ::GetProgramDir(setup_.ProgramFile); }
