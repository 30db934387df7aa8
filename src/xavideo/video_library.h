#pragma once
// The video library, loaded when the first video opens. Linked into the
// program it would bring its media libraries into the program's global
// symbol scope, which every lazy symbol lookup of the toolkit then walks:
// a third of the launch time went there.
#include "xavideo.h"

struct VideoLibrary {
    // Loads the library once (beside the program) and keeps it for the rest
    // of the process: its sound device may close on a thread that outlives
    // a video. Raises Exception with the loader's reason when it cannot.
    // GUI thread only, as TMediaPlayer.
    static const VideoLibrary& Get();

    decltype(&xav_open) open = nullptr;
    decltype(&xav_close) close = nullptr;
    decltype(&xav_next_message) next_message = nullptr;
    decltype(&xav_set_output_size) set_output_size = nullptr;
    decltype(&xav_play) play = nullptr;
    decltype(&xav_pause) pause = nullptr;
    decltype(&xav_stop) stop = nullptr;
};
