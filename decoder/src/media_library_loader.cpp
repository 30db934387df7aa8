// libxaudio.so's heavy half: libxaudio_media.so from the same folder, loaded
// once per process and never unloaded (its sound devices close on threads
// of their own that may outlive any player).
#include <dlfcn.h>

#include <mutex>

#include "media_backend.h"

namespace xa {
namespace {

std::string OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LoadMediaBackend), &info) == 0 || !info.dli_fname) return {};
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

const MediaBackend* LoadMediaBackend(std::string* error) {
    static std::mutex mu;
    static const MediaBackend* backend = nullptr;
    std::lock_guard lock(mu);
    if (backend) return backend;
    const std::string path = OwnFolder() + "libxaudio_media.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Tried again at the next open: the file may be put back.
        *error = std::string("Cannot load the media library: ") + dlerror();
        return nullptr;
    }
    using Entry = const MediaBackend* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "xa_media_backend"));
    if (!entry) {
        *error = "Cannot load the media library: " + path + " has no entry point";
        dlclose(handle);
        return nullptr;
    }
    backend = entry();
    return backend;
}

}  // namespace xa
