/*
 * Opens a library lying beside the binary that contains this code and returns what its entry
 * function gives.
 */
#include "own_library.h"

#include <dlfcn.h>

namespace xa {
namespace {

std::string OwnFolder() {
    Dl_info info{};
    // With no path the folder is empty, and dlopen then looks for the bare file name in its usual
    // search places.
    if (dladdr(reinterpret_cast<void*>(&OpenOwnLibrary), &info) == 0 || !info.dli_fname) return {};
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    // The slash is kept: "/opt/x/a.so" gives "/opt/x/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

const void* OpenOwnLibrary(const char* file, const char* entry, std::string* error) {
    const std::string path = OwnFolder() + file;
    // RTLD_NOW makes unresolved functions fail here, with a reason, rather than at a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *error = std::string("Cannot load the media library: ") + dlerror();
        return nullptr;
    }
    using Entry = const void* (*)();
    const auto function = reinterpret_cast<Entry>(dlsym(handle, entry));
    if (!function) {
        *error = "Cannot load the media library: " + path + " has no entry point";
        dlclose(handle);
        return nullptr;
    }
    return function();
}

}  // namespace xa
