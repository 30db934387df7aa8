#include "xaudio_library.h"

#include "library_loading/component_library.h"
#include "widgets/exception.h"

namespace {

template <class Fn>
void Resolve(const ComponentLibrary& code, const char* name, Fn& slot) {
    if (!code.Resolve(name, slot))
        throw Exception(QStringLiteral("Cannot Find Symbol %1 in Xaudio DLL").arg(QLatin1String(name)));
}

}  // namespace

std::unique_ptr<XaudioLibrary> XaudioLibrary::Load(const QString& path) {
    std::unique_ptr<ComponentLibrary> code = ComponentLibrary::Open(path);
    if (!code) throw Exception("Cannot Load Xaudio DLL (" + path + ")");
    const ComponentLibrary& handle = *code;
    // From here on the destructor releases the library whatever goes wrong.
    std::unique_ptr<XaudioLibrary> library(new XaudioLibrary(std::move(code)));
    Resolve(handle, "xa_get_api_version", library->get_api_version);
    Resolve(handle, "xa_error_string", library->error_string);
    Resolve(handle, "xa_player_new", library->player_new);
    Resolve(handle, "xa_player_delete", library->player_delete);
    Resolve(handle, "xa_next_message", library->next_message);
    Resolve(handle, "xa_input_open", library->input_open);
    Resolve(handle, "xa_input_open_range", library->input_open_range);
    Resolve(handle, "xa_input_seek", library->input_seek);
    Resolve(handle, "xa_play", library->play);
    Resolve(handle, "xa_pause", library->pause);
    Resolve(handle, "xa_stop", library->stop);
    Resolve(handle, "xa_set_output_volume", library->set_output_volume);
    Resolve(handle, "xa_output_mute", library->output_mute);
    Resolve(handle, "xa_output_unmute", library->output_unmute);
    Resolve(handle, "xa_set_codec_equalizer", library->set_codec_equalizer);
    Resolve(handle, "xa_get_codec_equalizer", library->get_codec_equalizer);
    Resolve(handle, "xa_set_continuous_play", library->set_continuous_play);
    Resolve(handle, "xa_set_replay_gain", library->set_replay_gain);

    int major = -1;
    int minor = -1;
    if (!ComponentLibrary::VersionIs(library->get_api_version, XA_API_VERSION_MAJOR, XA_API_VERSION_MINOR, &major,
                                     &minor)) {
        throw Exception(QStringLiteral("Xaudio DLL API Mismatch\rExpected %1.%2, Got %3.%4")
                            .arg(XA_API_VERSION_MAJOR)
                            .arg(XA_API_VERSION_MINOR)
                            .arg(major)
                            .arg(minor));
    }
    // The decoder closes its sound device on a thread of its own that may
    // outlast the player it served, and the sound library's threads run on
    // too: once accepted, the library stays mapped after our dlclose. A
    // library refused above is still released in full.
    handle.KeepMapped();
    return library;
}

XaudioLibrary::XaudioLibrary(std::unique_ptr<ComponentLibrary> code) : Code(std::move(code)) {}

XaudioLibrary::~XaudioLibrary() = default;
