#include "loading/own_library.h"

#include <dlfcn.h>

namespace xa {
namespace {

// Each part brings a dependency tree of its own (the network part libcurl's
// thirty libraries, the media half SDL's), and none of those libraries
// looks for anything in the host's. Bound within their own tree first, they
// skip a search of the host's whole tree (Qt's, in the program) for each of
// their ten thousand symbols: in a Qt process the network part loaded in
// 10 ms instead of 15, the media half in 5 instead of 7. Sanitizer runtimes
// refuse such loads, as they must see every allocation.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define XA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define XA_SANITIZED 1
#endif
#endif
#ifdef XA_SANITIZED
constexpr int kOwnTreeFirst = 0;
#else
constexpr int kOwnTreeFirst = RTLD_DEEPBIND;
#endif

std::string OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OpenOwnLibrary), &info) == 0 || !info.dli_fname) return {};
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

const void* OpenOwnLibrary(const char* file, const char* entry, TableVersion wanted, std::string* error) {
    const std::string path = OwnFolder() + file;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | kOwnTreeFirst);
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
    const void* table = function();
    // Every table, of whatever build, starts with its version.
    const TableVersion found = table ? *static_cast<const TableVersion*>(table) : TableVersion{0, 0};
    if (!TableFits(found, wanted)) {
        *error = "Cannot load the media library: " + path + " is from another build (its tables are of version " +
                 std::to_string(found.major) + "." + std::to_string(found.minor) + ", this library needs " +
                 std::to_string(wanted.major) + "." + std::to_string(wanted.minor) + ")";
        dlclose(handle);
        return nullptr;
    }
    return table;
}

}  // namespace xa
