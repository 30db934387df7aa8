// libxaudio.so's heavy half: libxaudio_media.so from the same folder, loaded
// once per process on a player's input thread.
#include <mutex>

#include "media_backend.h"
#include "own_library.h"

namespace xa {

const MediaBackend* LoadMediaBackend(std::string* error) {
    static std::mutex mu;
    static const MediaBackend* backend = nullptr;
    std::lock_guard lock(mu);
    if (!backend)
        backend = static_cast<const MediaBackend*>(OpenOwnLibrary("libxaudio_media.so", "xa_media_backend", error));
    return backend;
}

}  // namespace xa
