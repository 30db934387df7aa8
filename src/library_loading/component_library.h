#pragma once
// A media component's shared library loaded at run time: opened as the
// dynamic loader searches for it, its entry points resolved, its interface
// version compared with the header the program was built with. Both
// components, the decoder's and the video's, load theirs through this.
#include <QByteArray>
#include <QString>
#include <dlfcn.h>
#include <memory>

class ComponentLibrary {
public:
    // dlopen (RTLD_NOW | RTLD_LOCAL) of name; a bare name that is not found
    // is also looked for beside the program, where the build and an
    // installation put it, in case the loader's search did not include the
    // program's own folder (as under a sanitizer's interceptor). Null when
    // neither worked: dlerror() then tells why.
    static std::unique_ptr<ComponentLibrary> Open(const QString& name);
    // Releases the handle: the library is unmapped unless KeepMapped().
    ~ComponentLibrary();
    ComponentLibrary(const ComponentLibrary&) = delete;
    ComponentLibrary& operator=(const ComponentLibrary&) = delete;

    // False, and slot null, when the library does not export name.
    template <class Fn>
    bool Resolve(const char* name, Fn& slot) const {
        slot = reinterpret_cast<Fn>(dlsym(Handle, name));
        return slot != nullptr;
    }

    // Asks the library's version entry; true when it reports exactly the
    // wanted pair. The reported pair is written either way.
    static bool VersionIs(void (*get_api_version)(int*, int*), int wantMajor, int wantMinor, int* major, int* minor);

    // The library stays mapped after the release: threads it started may
    // outlive what they served.
    void KeepMapped() const;

private:
    ComponentLibrary(void* handle, QByteArray file) : Handle(handle), File(std::move(file)) {}
    void* const Handle;
    const QByteArray File;  // the name that was opened
};
