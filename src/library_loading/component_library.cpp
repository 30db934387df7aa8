/*
 * Opens a shared library and ties its handle to one object's lifetime. Pointers obtained through
 * Resolve() must not be called after that object is gone, unless KeepMapped() was called first.
 */
#include "component_library.h"

#include <QCoreApplication>
#include <QFile>

std::unique_ptr<ComponentLibrary> ComponentLibrary::Open(const QString& name) {
    // dlopen("") would hand back the program itself.
    if (name.isEmpty()) return nullptr;
    QByteArray file = QFile::encodeName(name);
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && !name.contains('/')) {
        // Replaces the name in file as well, so that KeepMapped() later reopens the path that
        // worked.
        file = QFile::encodeName(QCoreApplication::applicationDirPath() + '/' + name);
        handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle) return nullptr;
    return std::unique_ptr<ComponentLibrary>(new ComponentLibrary(handle, std::move(file)));
}

ComponentLibrary::~ComponentLibrary() { dlclose(Handle); }

bool ComponentLibrary::VersionIs(void (*get_api_version)(int*, int*), int wantMajor, int wantMinor, int* major,
                                 int* minor) {
    *major = -1;
    *minor = -1;
    get_api_version(major, minor);
    return *major == wantMajor && *minor == wantMinor;
}

void ComponentLibrary::KeepMapped() const {
    // RTLD_NOLOAD finds the library already mapped, and RTLD_NODELETE marks it to stay; dlclose
    // drops the extra reference but not the mark.
    if (void* pinned = dlopen(File.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(pinned);
}
