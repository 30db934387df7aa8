/*
 * Loads the video library on first use and fills a table of function pointers from its symbols.
 * The table is handed out only when every symbol was found; otherwise the caller gets an exception
 * with the loader's reason.
 */
#include "video_library.h"

#include <dlfcn.h>

#include "exception.h"
#include "shared_library.h"

namespace {

constexpr char kLibraryName[] = "libxavideo.so";

template <class Fn>
bool Resolve(void* handle, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(dlsym(handle, name));
    return slot != nullptr;
}

// Empty when loaded; the reason otherwise.
QString LoadInto(VideoLibrary& library) {
    void* handle = OpenSharedLibrary(kLibraryName);
    if (!handle) return QString::fromLocal8Bit(dlerror());
    // The chain stops at the first missing symbol, so dlerror() below names that one.
    const bool complete = Resolve(handle, "xav_open", library.open) && Resolve(handle, "xav_close", library.close) &&
                          Resolve(handle, "xav_set_output_size", library.set_output_size) &&
                          Resolve(handle, "xav_play", library.play) && Resolve(handle, "xav_pause", library.pause) &&
                          Resolve(handle, "xav_stop", library.stop) && Resolve(handle, "xav_mode", library.mode) &&
                          Resolve(handle, "xav_length_ms", library.length_ms) &&
                          Resolve(handle, "xav_position_ms", library.position_ms);
    if (complete) return {};
    // Read before dlclose, which may replace the message.
    const QString reason = QString::fromLocal8Bit(dlerror());
    dlclose(handle);
    return reason;
}

}  // namespace

const VideoLibrary& VideoLibrary::Get() {
    static VideoLibrary library;
    static bool loaded = false;
    if (!loaded) {
        // A failed load is tried again at the next video: the file may have
        // been put back.
        const QString reason = LoadInto(library);
        if (!reason.isEmpty()) {
            // Slots filled before the failure point into the library just closed, so the whole
            // table is reset before throwing.
            library = VideoLibrary();
            throw Exception(QStringLiteral("Cannot load the video library: %1").arg(reason));
        }
        loaded = true;
    }
    return library;
}
