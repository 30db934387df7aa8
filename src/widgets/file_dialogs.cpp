/*
 * Runs open and save dialogs through DialogService(): Execute copies the properties into a request
 * and, once files are chosen, stores the answer back before changing directory.
 */
#include "file_dialogs.h"

#include <unistd.h>

#include <QFile>

#include "dialogs.h"

QByteArray CurrentDir() {
    // With a null buffer getcwd allocates one of the right size, which must be freed here.
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return "/";
    QByteArray dir(cwd);
    ::free(cwd);
    return dir;
}

bool TFileDialogBase::Execute() {
    FileDialogRequest r;
    r.save = save_;
    r.filter = Filter;
    r.filterIndex = FilterIndex;
    r.initialDir = QFile::decodeName(InitialDir);
    r.initialFolder = InitialDir;
    r.fileName = QFile::decodeName(FileName);
    r.defaultExt = DefaultExt;
    r.allowMultiSelect = AllowMultiSelect;
    r.overwritePrompt = OverwritePrompt;
    const FileDialogAnswer a = DialogService().ExecuteFileDialog(r);
    if (!a.accepted || a.files.isEmpty()) return false;
    files_ = a.files;
    FileName = a.files.front();
    FilterIndex = a.filterIndex;
    if (ChangeDir) {
        const qsizetype slash = FileName.lastIndexOf('/');
        if (slash >= 0) {
            // "/a.txt" has its slash at 0, where left(0) would give an empty path instead of the
            // root.
            const QByteArray folder = slash == 0 ? QByteArray("/") : FileName.left(slash);
            if (::chdir(folder.constData()) != 0) {
                // The folder vanished after the choice; the current one stays.
            }
        }
    }
    return true;
}
