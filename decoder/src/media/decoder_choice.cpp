#include "media/decoder_choice.h"

#include <cstring>

#include "engine/frame_run.h"
#include "media/media_parts.h"
#include "media/mp3_decoder.h"
#include "media/replay_source.h"
#include "media/wav_decoder.h"

namespace xa {
namespace {

// A file is taken for MPEG audio when it starts with this many frames in
// a row; the bytes looked at hold that many at any bit rate.
constexpr int kFileFramesInARow = 3;
constexpr size_t kSniffBytes = 8192;
// A station's stream is taken for MPEG audio once this many frames follow
// one another within its first bytes: joined mid-frame, it starts with a
// piece of one, and noise passes for a single frame now and then.
constexpr int kLiveFramesInARow = 4;
constexpr size_t kLiveSniffBytes = 32 * 1024;

// A decoder reading through a replay of its stream's start, which it keeps.
class ReplayingDecoder final : public Decoder {
public:
    ReplayingDecoder(std::unique_ptr<ReplaySource> source, std::unique_ptr<Decoder> decoder)
        : source_(std::move(source)), decoder_(std::move(decoder)) {}
    const StreamInfo& Info() const override { return decoder_->Info(); }
    bool Decode(std::vector<float>& out) override { return decoder_->Decode(out); }
    bool Seek(double seconds) override { return decoder_->Seek(seconds); }
    double TakeLaterDuration() override { return decoder_->TakeLaterDuration(); }
    void SetNewsCallback(const std::function<void()>& news) override { decoder_->SetNewsCallback(news); }

private:
    const std::unique_ptr<ReplaySource> source_;  // outlives decoder_
    const std::unique_ptr<Decoder> decoder_;
};

std::unique_ptr<Decoder> OpenWithFfmpeg(ByteSource* source, std::string* error) {
    const FfmpegPart* part = LoadFfmpegPart(error);
    return part ? part->open_decoder(source) : nullptr;
}

bool IsRiffWave(const uint8_t* data, size_t size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

// An ADTS header (the framing of AAC stations): the sync, layer 0, a
// sample rate index and a frame length that covers at least the header.
// Returns the frame's length, 0 for no header.
size_t ParseAdtsHeader(const uint8_t* p, int* rate_index) {
    if (p[0] != 0xFF || (p[1] & 0xF6) != 0xF0) return 0;
    *rate_index = (p[2] >> 2) & 0x0F;
    const size_t length = (static_cast<size_t>(p[3] & 0x03) << 11) | (static_cast<size_t>(p[4]) << 3) | (p[5] >> 5);
    return *rate_index <= 12 && length >= 7 ? length : 0;
}

// `frames` ADTS frames one after the other at one rate, from anywhere.
bool HasAdtsFrames(const uint8_t* data, size_t size, int frames) {
    return FindFrameRun<7, int>(data, size, size, frames, ParseAdtsHeader,
                                [](int first, int next) { return first == next; }) >= 0;
}

// An Ogg page's capture pattern and version 0: Ogg stations (Vorbis, Opus)
// send their headers first to every listener, so the stream starts with a
// page.
bool StartsWithOggPage(const std::vector<uint8_t>& kept) {
    return kept.size() >= 5 && std::memcmp(kept.data(), "OggS", 4) == 0 && kept[4] == 0;
}

// MPEG audio, what nearly every station sends, from its first whole frame;
// anything else goes to FFmpeg from the first byte: at once when it is
// AAC in ADTS frames or Ogg, the other common kinds, or after 32 KiB.
std::unique_ptr<Decoder> OpenLive(ByteSource* stream, std::string* error) {
    auto replay = std::make_unique<ReplaySource>(stream);
    int64_t start = -1;
    bool other_kind = false;
    while (replay->Kept().size() < kLiveSniffBytes && replay->KeepMore()) {
        const std::vector<uint8_t>& kept = replay->Kept();
        start = Mp3Decoder::FindStart(kept.data(), kept.size(), kLiveFramesInARow, true);
        if (start >= 0) break;
        other_kind = StartsWithOggPage(kept) || HasAdtsFrames(kept.data(), kept.size(), kLiveFramesInARow);
        if (other_kind) break;
    }
    std::unique_ptr<Decoder> decoder;
    if (start >= 0) {
        replay->ReplayFrom(static_cast<size_t>(start));
        decoder = Mp3Decoder::Open(replay.get());
    } else if (other_kind || replay->Kept().size() >= kLiveSniffBytes) {
        // A stream of neither kind that ended, failed or was cancelled
        // this early is not worth loading FFmpeg for.
        decoder = OpenWithFfmpeg(replay.get(), error);
    }
    if (!decoder) return nullptr;
    return std::make_unique<ReplayingDecoder>(std::move(replay), std::move(decoder));
}

}  // namespace

std::unique_ptr<Decoder> OpenDecoderFor(ByteSource* source, std::string* error) {
    if (source->IsLive()) return OpenLive(source, error);
    uint8_t head[kSniffBytes];
    const size_t got = ReadFully(*source, head, sizeof head);
    if (got == 0 || !source->Seek(0)) return nullptr;
    std::unique_ptr<Decoder> decoder;
    if (IsRiffWave(head, got)) decoder = WavDecoder::Open(source);
    else if (Mp3Decoder::FindStart(head, got, kFileFramesInARow, false) == 0) decoder = Mp3Decoder::Open(source);
    if (decoder) return decoder;
    if (!source->Seek(0)) return nullptr;
    return OpenWithFfmpeg(source, error);
}

}  // namespace xa
