#include "video_library.h"

#include <memory>

#include "library_loading/component_library.h"
#include "widgets/exception.h"

namespace {

constexpr char kLibraryName[] = "libxavideo.so";

// Empty when loaded; the reason otherwise.
QString LoadInto(VideoLibrary& library) {
    std::unique_ptr<ComponentLibrary> code = ComponentLibrary::Open(kLibraryName);
    if (!code) return QString::fromLocal8Bit(dlerror());
    decltype(&xav_get_api_version) get_api_version = nullptr;
    const bool complete =
        code->Resolve("xav_get_api_version", get_api_version) && code->Resolve("xav_open", library.open) &&
        code->Resolve("xav_close", library.close) && code->Resolve("xav_next_message", library.next_message) &&
        code->Resolve("xav_set_output_size", library.set_output_size) && code->Resolve("xav_play", library.play) &&
        code->Resolve("xav_pause", library.pause) && code->Resolve("xav_stop", library.stop);
    if (!complete) return QString::fromLocal8Bit(dlerror());
    int major = -1;
    int minor = -1;
    if (!ComponentLibrary::VersionIs(get_api_version, XAV_API_VERSION_MAJOR, XAV_API_VERSION_MINOR, &major, &minor)) {
        return QStringLiteral("version %1.%2, expected %3.%4")
            .arg(major)
            .arg(minor)
            .arg(XAV_API_VERSION_MAJOR)
            .arg(XAV_API_VERSION_MINOR);
    }
    // Kept for the rest of the process: the release below leaves it mapped.
    code->KeepMapped();
    return {};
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
            library = VideoLibrary();
            throw Exception(QStringLiteral("Cannot load the video library: %1").arg(reason));
        }
        loaded = true;
    }
    return library;
}
