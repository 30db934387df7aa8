#include "media/wav_decoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

namespace xa {
namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// An extensible format names its encoding by a GUID that starts with the
// plain format tag; the other 14 bytes are the same for PCM and float.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr uint32_t kPlainFmtSize = 16;
constexpr uint32_t kExtensibleFmtSize = 40;
constexpr uint32_t kMaxRate = 768000;
// Far above any real fmt chunk or tag list: a bigger claim is a broken file.
constexpr uint32_t kMaxFmtSize = 1024;
constexpr uint32_t kMaxListSize = 1 << 20;
constexpr int64_t kFramesPerDecode = 4096;

struct InfoName {
    char id[5];
    const char* name;
};
// Named as FFmpeg names them, so a file's tags read the same whichever
// decoder opens it.
constexpr InfoName kInfoNames[] = {
    {"INAM", "title"}, {"IART", "artist"}, {"IPRD", "album"},     {"ICMT", "comment"},
    {"ICRD", "date"},  {"IGNR", "genre"},  {"ICOP", "copyright"}, {"ISFT", "encoder"},
    {"ITRK", "track"}, {"IPRT", "track"},  {"ILNG", "language"},  {"ITCH", "encoded_by"},
};

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint64_t Get64(const uint8_t* p) { return Get32(p) | uint64_t{Get32(p + 4)} << 32; }

// The header's reader. A source that cannot seek is skipped forward by
// reading; the position always follows the source's own.
class HeaderReader {
public:
    explicit HeaderReader(ByteSource* source) : source_(source) {}
    int64_t Pos() const { return pos_; }

    bool Read(uint8_t* buffer, size_t size) {
        const size_t got = ReadFully(*source_, buffer, size);
        pos_ += static_cast<int64_t>(got);
        return got == size;
    }
    bool SkipTo(int64_t offset) {
        if (SeekTo(offset)) return true;
        uint8_t scrap[4096];
        while (pos_ < offset)
            if (!Read(scrap, static_cast<size_t>(std::min<int64_t>(offset - pos_, sizeof scrap)))) return false;
        return pos_ == offset;
    }
    bool SeekTo(int64_t offset) {
        if (!source_->Seek(offset)) return false;
        pos_ = offset;
        return true;
    }

private:
    ByteSource* const source_;
    int64_t pos_ = 0;
};

void AddInfoTags(const std::vector<uint8_t>& list, Properties& tags) {
    if (list.size() < 4 || std::memcmp(list.data(), "INFO", 4) != 0) return;
    for (size_t pos = 4; pos + 8 <= list.size();) {
        const uint8_t* item = list.data() + pos;
        const size_t size = Get32(item + 4);
        if (size > list.size() - pos - 8) break;
        std::string value(reinterpret_cast<const char*>(item + 8), size);
        value.resize(std::min(value.find('\0'), value.size()));
        while (!value.empty() && value.back() == ' ') value.pop_back();
        std::string name(reinterpret_cast<const char*>(item), 4);
        for (const InfoName& known : kInfoNames)
            if (name == known.id) name = known.name;
        AddTag(tags, std::move(name), std::move(value));
        pos += 8 + size + (size & 1);
    }
}

}  // namespace

std::unique_ptr<WavDecoder> WavDecoder::Open(ByteSource* source) {
    // Without a size the end of an unfinished data chunk is unknown.
    const int64_t size = source->Size();
    if (source->IsLive() || size < 12) return nullptr;
    HeaderReader in(source);
    uint8_t riff[12];
    if (!in.Read(riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return nullptr;

    std::unique_ptr<WavDecoder> decoder(new WavDecoder(source));
    bool have_format = false, have_data = false;
    // The chunks are walked up to the file's end, whatever the RIFF size
    // says: writers that could not seek back leave it wrong.
    while (size - in.Pos() >= 8) {
        uint8_t head[8];
        if (!in.Read(head, sizeof head)) break;
        const uint32_t chunk = Get32(head + 4);
        const int64_t body = in.Pos();
        const int64_t next = body + chunk + (chunk & 1);
        if (!have_format && std::memcmp(head, "fmt ", 4) == 0) {
            uint8_t fmt[kMaxFmtSize];
            if (chunk < kPlainFmtSize || chunk > kMaxFmtSize || !in.Read(fmt, chunk) || !decoder->SetFormat(fmt, chunk))
                return nullptr;
            have_format = true;
        } else if (std::memcmp(head, "LIST", 4) == 0 && chunk <= kMaxListSize && chunk <= size - body) {
            std::vector<uint8_t> list(chunk);
            if (!in.Read(list.data(), list.size())) break;
            AddInfoTags(list, decoder->info_.tags);
        } else if (!have_data && std::memcmp(head, "data", 4) == 0) {
            if (!have_format) return nullptr;
            // A writer that could not seek back leaves 0 or 0xFFFFFFFF: the
            // data then runs to the end, and no size may claim more.
            const bool open_ended = chunk == 0 || chunk == 0xFFFFFFFF;
            const int64_t bytes = open_ended ? size - body : std::min<int64_t>(chunk, size - body);
            decoder->data_start_ = body;
            decoder->total_frames_ = bytes / decoder->block_align_;
            have_data = true;
            // Tags after the data only from a source that can come back.
            if (open_ended || !in.SeekTo(next)) break;
            continue;
        }
        if (next >= size || !in.SkipTo(next)) break;
    }
    if (!have_data || (in.Pos() != decoder->data_start_ && !in.SeekTo(decoder->data_start_))) return nullptr;
    decoder->info_.duration = static_cast<double>(decoder->total_frames_) / decoder->info_.sample_rate;
    return decoder;
}

bool WavDecoder::SetFormat(const uint8_t* fmt, uint32_t size) {
    uint16_t tag = Get16(fmt);
    const int channels = Get16(fmt + 2);
    const uint32_t rate = Get32(fmt + 4);
    const int block_align = Get16(fmt + 12);
    const int bits = Get16(fmt + 14);
    if (tag == kTagExtensible) {
        if (size < kExtensibleFmtSize || std::memcmp(fmt + 26, kGuidTail, sizeof kGuidTail) != 0) return false;
        tag = Get16(fmt + 24);
    }
    if (tag == kTagPcm && bits == 8) encoding_ = Encoding::kU8;
    else if (tag == kTagPcm && bits == 16) encoding_ = Encoding::kS16;
    else if (tag == kTagPcm && bits == 24) encoding_ = Encoding::kS24;
    else if (tag == kTagPcm && bits == 32) encoding_ = Encoding::kS32;
    else if (tag == kTagFloat && bits == 32) encoding_ = Encoding::kF32;
    else if (tag == kTagFloat && bits == 64) encoding_ = Encoding::kF64;
    else return false;
    // More channels are FFmpeg's to downmix.
    if (channels < 1 || channels > 2 || rate < 1 || rate > kMaxRate || block_align != channels * bits / 8) return false;
    block_align_ = block_align;
    info_.sample_rate = static_cast<int>(rate);
    info_.channels = channels;
    info_.bitrate_kbps = static_cast<int>(std::lround(static_cast<double>(rate) * channels * bits / 1000.0));
    return true;
}

bool WavDecoder::Decode(std::vector<float>& out) {
    const int64_t frames = std::min(kFramesPerDecode, total_frames_ - frame_);
    if (frames <= 0) return false;
    const size_t want = static_cast<size_t>(frames * block_align_);
    buffer_.resize(want);
    bool failed = false;
    const size_t got = ReadFully(*source_, buffer_.data(), want, &failed);
    if (failed) return false;
    const int64_t whole = static_cast<int64_t>(got) / block_align_;
    // The file ends before its header said; a partial last frame is dropped.
    if (got < want) total_frames_ = frame_ + whole;
    if (whole == 0) return false;
    Convert(buffer_.data(), whole, out);
    frame_ += whole;
    return true;
}

void WavDecoder::Convert(const uint8_t* in, int64_t frames, std::vector<float>& out) const {
    const int channels = info_.channels;
    const int step = block_align_ / channels;
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(frames) * 2);
    float* dst = out.data() + start;
    for (int64_t i = 0; i < frames * channels; ++i, in += step) {
        float v = 0;
        switch (encoding_) {
        case Encoding::kU8: v = static_cast<float>(in[0] - 128) / 128.0f; break;
        case Encoding::kS16: v = static_cast<float>(static_cast<int16_t>(Get16(in))) / 32768.0f; break;
        case Encoding::kS24:
            // Placed in the top of 32 bits, which carries the sign.
            v = static_cast<float>(
                    static_cast<int32_t>(uint32_t{in[0]} << 8 | uint32_t{in[1]} << 16 | uint32_t{in[2]} << 24)) /
                2147483648.0f;
            break;
        case Encoding::kS32: v = static_cast<float>(static_cast<int32_t>(Get32(in))) / 2147483648.0f; break;
        case Encoding::kF32: v = std::bit_cast<float>(Get32(in)); break;
        case Encoding::kF64: v = static_cast<float>(std::bit_cast<double>(Get64(in))); break;
        }
        *dst++ = v;
        // Mono goes to both speakers at full level.
        if (channels == 1) *dst++ = v;
    }
}

bool WavDecoder::Seek(double seconds) {
    if (!(seconds >= 0)) return false;
    const double target = std::floor(seconds * info_.sample_rate);
    const int64_t frame = target < static_cast<double>(total_frames_) ? static_cast<int64_t>(target) : total_frames_;
    if (!source_->Seek(data_start_ + frame * block_align_)) return false;
    frame_ = frame;
    return true;
}

}  // namespace xa
