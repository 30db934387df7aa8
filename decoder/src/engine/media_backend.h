#pragma once
// The engine's media half: the decoders, the sound server's client and the
// network streams, each with libraries of its own. libxaudio.so finds it in
// libxaudio_media.so, which a player's input thread loads at its first
// open, so that creating a player waits for none of them; the media half
// in turn loads FFmpeg's and libcurl's parts only when an input needs them
// (media_parts.h). The static engine of the tests and of the video library
// has all of it linked in.
#include <memory>
#include <string>

#include "engine/audio_output.h"
#include "engine/byte_source.h"
#include "engine/decoder.h"
#include "engine/table_version.h"

namespace xa {

struct MediaBackend {
    // 3: the device output chooses the sound server's client, and outputs
    // close and report a lost device. 4: sources seek by time and can be
    // interrupted. 5: an output may have the producer render again what it
    // queued, with the settings changed since.
    static constexpr TableVersion kVersion{5, 0};
    TableVersion version;
    // Null when nothing decodable is found, with *error set when a part of
    // the media half that was needed could not be loaded. The source
    // outlives the decoder.
    std::unique_ptr<Decoder> (*open_decoder)(ByteSource* source, std::string* error);
    std::unique_ptr<AudioOutput> (*make_device_output)(FrameProducer& producer);
    // A source that connects in the background; null with *error only when
    // the network part cannot be loaded.
    std::unique_ptr<ByteSource> (*open_http_source)(const std::string& url, SourceListener* listener,
                                                    std::string* error);
};

// The heavy half as linked into this binary.
const MediaBackend& LinkedMediaBackend();

// The heavy half for this engine, loaded on first use and kept; null with
// the reason when it cannot be had. Called by input threads only.
const MediaBackend* LoadMediaBackend(std::string* error);

}  // namespace xa
