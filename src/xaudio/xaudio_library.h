#pragma once
// The decoder library loaded at run time: its handle and every entry point
// of xaudio.h, resolved and version-checked before anything is called.
#include <QString>
#include <memory>
#include "xaudio.h"

class ComponentLibrary;

class XaudioLibrary {
public:
    // Loads the library at path (searched as dlopen does), resolves every
    // entry point and checks the interface version. Raises Exception with
    // the component's start message; the library is released again then.
    static std::unique_ptr<XaudioLibrary> Load(const QString& path);
    ~XaudioLibrary();
    XaudioLibrary(const XaudioLibrary&) = delete;
    XaudioLibrary& operator=(const XaudioLibrary&) = delete;

    decltype(&xa_get_api_version) get_api_version = nullptr;
    decltype(&xa_error_string) error_string = nullptr;
    decltype(&xa_player_new) player_new = nullptr;
    decltype(&xa_player_delete) player_delete = nullptr;
    decltype(&xa_next_message) next_message = nullptr;
    decltype(&xa_input_open) input_open = nullptr;
    decltype(&xa_input_open_range) input_open_range = nullptr;
    decltype(&xa_input_seek) input_seek = nullptr;
    decltype(&xa_play) play = nullptr;
    decltype(&xa_pause) pause = nullptr;
    decltype(&xa_stop) stop = nullptr;
    decltype(&xa_set_output_volume) set_output_volume = nullptr;
    decltype(&xa_output_mute) output_mute = nullptr;
    decltype(&xa_output_unmute) output_unmute = nullptr;
    decltype(&xa_set_codec_equalizer) set_codec_equalizer = nullptr;
    decltype(&xa_get_codec_equalizer) get_codec_equalizer = nullptr;
    decltype(&xa_set_continuous_play) set_continuous_play = nullptr;
    decltype(&xa_set_replay_gain) set_replay_gain = nullptr;

private:
    explicit XaudioLibrary(std::unique_ptr<ComponentLibrary> code);
    const std::unique_ptr<ComponentLibrary> Code;
};
