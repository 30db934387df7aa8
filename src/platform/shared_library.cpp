/*
 * Opens a library through dlopen, by the loader's search first and then beside the program.
 */
#include "shared_library.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>

void* OpenSharedLibrary(const QString& name, QByteArray* opened) {
    // dlopen("") would hand back the program itself.
    if (name.isEmpty()) return nullptr;
    QByteArray file = QFile::encodeName(name);
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && !name.contains('/')) {
        file = QFile::encodeName(QCoreApplication::applicationDirPath() + '/' + name);
        handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    }
    // After two failures both this name and dlerror() describe the second try.
    if (opened) *opened = file;
    return handle;
}
