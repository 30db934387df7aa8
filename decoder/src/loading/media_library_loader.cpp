// libxaudio.so's media half: libxaudio_media.so from the same folder,
// loaded on a player's input thread.
#include "engine/media_backend.h"
#include "loading/own_library.h"

namespace xa {

const MediaBackend* LoadMediaBackend(std::string* error) {
    return LoadOwnLibraryOnce<MediaBackend>("libxaudio_media.so", "xa_media_backend", error);
}

}  // namespace xa
