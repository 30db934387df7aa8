#pragma once
// The engine's heavy half: FFmpeg's demuxers and codecs, the sound server's
// client and libcurl, some 150 shared libraries in all. libxaudio.so finds
// it in libxaudio_media.so, which a player's input thread loads at its
// first open, so that creating a player does not wait for them (60 ms, most
// of the host's start-up, and 20 MiB); the static engine of the tests and
// of the video library has it linked in.
#include <memory>
#include <string>

#include "audio_output.h"
#include "byte_source.h"
#include "decoder.h"

namespace xa {

struct MediaBackend {
    // Null when nothing decodable is found; the source outlives the decoder.
    std::unique_ptr<Decoder> (*open_decoder)(ByteSource* source);
    std::unique_ptr<AudioOutput> (*make_sdl_output)(FrameProducer& producer);
    // Always a source; it connects in the background.
    std::unique_ptr<ByteSource> (*open_http_source)(const std::string& url, SourceListener* listener);
};

// The heavy half as linked into this binary.
const MediaBackend& LinkedMediaBackend();

// The heavy half for this engine, loaded on first use and kept; null with
// the reason when it cannot be had. Called by input threads only.
const MediaBackend* LoadMediaBackend(std::string* error);

}  // namespace xa
