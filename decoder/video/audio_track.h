#pragma once
// The sound of a video file on an output stream of its own, decoded by the
// engine's media decoder from a second reader of the open file, and the
// clock the pictures follow: the time of the sample being heard.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/file_source.h"
#include "engine/frame_feed.h"
#include "ffmpeg/media_decoder.h"

namespace xav {

class AudioTrack {
public:
    // Null when the file has no decodable sound or there is no output;
    // path names the stream for the sound server.
    static std::unique_ptr<AudioTrack> Open(std::unique_ptr<xa::FileSource> source, const std::string& path);
    ~AudioTrack();

    // Decodes into the output's buffer as far as it has room; never blocks.
    void Fill();
    void Start();
    void Pause();
    void Rewind();
    // Seconds of sound heard since the start; after the last sample it runs
    // on with the wall clock, so pictures that outlast the sound still play.
    double Clock();
    // Every sample has gone to the output.
    bool Ended() const;

private:
    using Steady = std::chrono::steady_clock;
    struct Playback;
    AudioTrack();

    std::unique_ptr<xa::FileSource> source_;
    std::unique_ptr<xa::MediaDecoder> decoder_;
    std::unique_ptr<Playback> playback_;
    int rate_ = 0;
    xa::FrameFeed feed_;
    bool decoded_all_ = false;
    bool running_ = false;
    double paused_at_ = 0;
    double last_clock_ = 0;
    uint64_t seen_played_ = 0;
    Steady::time_point seen_at_;
};

}  // namespace xav
