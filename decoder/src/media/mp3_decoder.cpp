#include "media/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

#include "engine/frame_run.h"

namespace xa {
namespace {

constexpr size_t kReadBufferSize = 32 * 1024;
// How far past a damaged stretch the next frame is looked for (the
// library's own 1 KiB gives up on a file with 2 KiB spoilt).
constexpr long kResyncLimit = 256 * 1024;
// Format changes in a row with no audio between them: a broken stream.
constexpr int kMaxEmptyFrames = 500;
// No MPEG audio frame holds less than 8 kbit a second; twice that length is
// past any rounding.
constexpr double kMostSecondsPerByte = 2 * 8.0 / 8000;

struct HeaderFacts {
    int version = 0;  // 1, 2 or 25 (MPEG 2.5)
    int layer = 0;
    int rate = 0;
    int frame_bytes = 0;
};

// Decodes a four-byte MPEG audio frame header; false for anything that
// cannot start a frame (free-format frames included: their length is not
// in the header).
bool ParseHeader(const uint8_t* h, HeaderFacts& facts) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
    const int version_bits = (h[1] >> 3) & 3, layer_bits = (h[1] >> 1) & 3;
    const int bitrate_index = h[2] >> 4, rate_index = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
    if (version_bits == 1 || layer_bits == 0 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3 ||
        (h[3] & 3) == 2)
        return false;
    static constexpr int kRates[3] = {44100, 48000, 32000};
    static constexpr int kBitrates[2][3][15] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                                 {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                                 {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
                                                {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                                 {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                                 {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    facts.version = version_bits == 3 ? 1 : version_bits == 2 ? 2 : 25;
    facts.layer = 4 - layer_bits;
    facts.rate = kRates[rate_index] / (facts.version == 1 ? 1 : facts.version == 2 ? 2 : 4);
    const int kbps = kBitrates[facts.version == 1 ? 0 : 1][facts.layer - 1][bitrate_index];
    if (facts.layer == 1) facts.frame_bytes = (12 * kbps * 1000 / facts.rate + padding) * 4;
    else if (facts.layer == 3 && facts.version != 1) facts.frame_bytes = 72 * kbps * 1000 / facts.rate + padding;
    else facts.frame_bytes = 144 * kbps * 1000 / facts.rate + padding;
    return true;
}

// ID3v2 frame names as FFmpeg's demuxer gives them, so that a track's
// properties read the same whichever library decoded it.
std::string TagName(std::string_view id) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kNames{{
        {"TIT2", "title"},     {"TPE1", "artist"},     {"TALB", "album"},       {"TPE2", "album_artist"},
        {"TCON", "genre"},     {"TRCK", "track"},      {"TPOS", "disc"},        {"TYER", "date"},
        {"TDRC", "date"},      {"TCOM", "composer"},   {"TSSE", "encoder"},     {"TENC", "encoded_by"},
        {"TCOP", "copyright"}, {"TPUB", "publisher"},  {"TLAN", "language"},    {"TPE3", "performer"},
        {"TIT1", "grouping"},  {"TSOA", "album-sort"}, {"TSOP", "artist-sort"}, {"TSOT", "title-sort"},
    }};
    for (const auto& [frame, name] : kNames)
        if (frame == id) return std::string(name);
    return std::string(id);
}

std::string Text(const mpg123_string& value) {
    return value.p ? std::string(value.p, strnlen(value.p, value.fill)) : std::string();
}

// An ID3v1 field: padded with NULs or spaces.
std::string Text(const char* field, size_t size) {
    std::string text(field, strnlen(field, size));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// libmpg123's view of the source: POSIX-like read and lseek, buffered.
class Mp3Decoder::Reader {
public:
    explicit Reader(ByteSource* source) : source_(source), buffer_(kReadBufferSize) {}

    static mpg123_ssize_t Read(void* self, void* out, size_t size) {
        return static_cast<Reader*>(self)->ReadSome(static_cast<uint8_t*>(out), size);
    }
    static off_t Lseek(void* self, off_t offset, int whence) {
        return static_cast<Reader*>(self)->SeekTo(offset, whence);
    }

private:
    mpg123_ssize_t ReadSome(uint8_t* out, size_t size) {
        if (taken_ == filled_) {
            const int64_t n = source_->Read(buffer_.data(), buffer_.size());
            if (n <= 0) return n == 0 ? 0 : -1;
            filled_ = static_cast<size_t>(n);
            taken_ = 0;
        }
        const size_t count = std::min(size, filled_ - taken_);
        std::memcpy(out, buffer_.data() + taken_, count);
        taken_ += count;
        position_ += static_cast<int64_t>(count);
        return static_cast<mpg123_ssize_t>(count);
    }

    off_t SeekTo(off_t offset, int whence) {
        int64_t target;
        switch (whence) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = position_ + offset; break;
        case SEEK_END: {
            const int64_t size = source_->Size();
            if (size < 0) return -1;
            target = size + offset;
            break;
        }
        default: return -1;
        }
        if (target == position_) return static_cast<off_t>(target);
        if (target < 0 || source_->IsLive() || !source_->Seek(target)) return -1;
        taken_ = filled_ = 0;
        position_ = target;
        return static_cast<off_t>(target);
    }

    ByteSource* const source_;
    std::vector<uint8_t> buffer_;
    size_t filled_ = 0, taken_ = 0;
    int64_t position_ = 0;  // of the next byte handed out
};

int64_t Mp3Decoder::FindStart(const uint8_t* data, size_t size, int frames, bool anywhere) {
    if (size >= 10 && std::memcmp(data, "ID3", 3) == 0 && data[3] < 0xFF && data[4] < 0xFF) return 0;
    const size_t last = anywhere ? size : std::min<size_t>(size, 1);
    return FindFrameRun<4, HeaderFacts>(
        data, size, last, frames,
        [](const uint8_t* p, HeaderFacts* facts) {
            return ParseHeader(p, *facts) ? static_cast<size_t>(facts->frame_bytes) : size_t{0};
        },
        [](const HeaderFacts& a, const HeaderFacts& b) {
            return a.version == b.version && a.layer == b.layer && a.rate == b.rate;
        });
}

Mp3Decoder::Mp3Decoder(ByteSource* source) : source_(source), reader_(std::make_unique<Reader>(source)) {
    info_.live = source->IsLive();
}

Mp3Decoder::~Mp3Decoder() {
    if (handle_) mpg123_delete(handle_);
}

std::unique_ptr<Mp3Decoder> Mp3Decoder::Open(ByteSource* source) {
    // Before 1.27 the library's tables had to be set up once per process.
    static std::once_flag init;
    std::call_once(init, [] { mpg123_init(); });
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(source));
    Opened opened = decoder->Init(true);
    if (opened == Opened::kOverstated) {
        // libmpg123 seeks by the info frame's count, and while it resamples
        // such a seek takes time in proportion to it: a forged count of
        // years held one for most of a minute. The file is measured by its
        // own frames instead.
        decoder.reset(new Mp3Decoder(source));
        opened = source->Seek(0) ? decoder->Init(false) : Opened::kNo;
    }
    return opened == Opened::kYes ? std::move(decoder) : nullptr;
}

Mp3Decoder::Opened Mp3Decoder::Init(bool trust_info_frame) {
    handle_ = mpg123_new(nullptr, nullptr);
    if (!handle_) return Opened::kNo;
    // A station's stream has no end to look for tags at.
    const long flags = MPG123_QUIET | MPG123_GAPLESS | (info_.live ? MPG123_NO_PEEK_END : 0) |
                       (trust_info_frame ? 0 : MPG123_IGNORE_INFOFRAME);
    mpg123_param(handle_, MPG123_ADD_FLAGS, flags, 0);
    mpg123_param(handle_, MPG123_RESYNC_LIMIT, kResyncLimit, 0);
    const long* rates = nullptr;
    size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    mpg123_format_none(handle_);
    for (size_t i = 0; i < rate_count; ++i)
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_replace_reader_handle(handle_, &Reader::Read, &Reader::Lseek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, reader_.get()) != MPG123_OK)
        return Opened::kNo;

    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        (channels != 1 && channels != 2) || encoding != MPG123_ENC_FLOAT_32)
        return Opened::kNo;
    // From here on the output stays at this rate: should the stream change
    // its own, libmpg123 resamples.
    mpg123_format_none(handle_);
    mpg123_format(handle_, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    channels_ = channels;
    info_.sample_rate = static_cast<int>(rate);
    info_.channels = channels;

    mpg123_frameinfo2 frame{};
    if (mpg123_info2(handle_, &frame) == MPG123_OK) info_.bitrate_kbps = frame.bitrate;
    if (!info_.live) {
        const off_t samples = mpg123_length(handle_);
        if (samples > 0) info_.duration = static_cast<double>(samples) / static_cast<double>(rate);
        const int64_t bytes = source_->Size() - mpg123_framepos(handle_);
        if (trust_info_frame && bytes > 0 && info_.duration > static_cast<double>(bytes) * kMostSecondsPerByte)
            return Opened::kOverstated;
        // libmpg123 calls every file with an info frame variable; the
        // file's average tells, and is the rate given when it differs from
        // the first frame's by more than the tags and that frame can make.
        if (info_.duration > 0 && bytes > 0) {
            const double average = static_cast<double>(bytes) * 8 / info_.duration / 1000;
            if (std::abs(average - info_.bitrate_kbps) > 0.03 * info_.bitrate_kbps)
                info_.bitrate_kbps = static_cast<int>(std::lround(average));
        }
    }
    ReadTags();
    return Opened::kYes;
}

void Mp3Decoder::ReadTags() {
    if (!(mpg123_meta_check(handle_) & MPG123_ID3)) return;
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if (mpg123_id3(handle_, &v1, &v2) != MPG123_OK) return;
    if (v2) {
        for (size_t i = 0; i < v2->texts; ++i)
            AddTag(info_.tags, TagName(std::string_view(v2->text[i].id, 4)), Text(v2->text[i].text));
        for (size_t i = 0; i < v2->extras; ++i) {
            std::string name = Text(v2->extra[i].description);
            if (!name.empty()) AddTag(info_.tags, std::move(name), Text(v2->extra[i].text));
        }
        for (size_t i = 0; i < v2->comments; ++i)
            if (Text(v2->comment_list[i].description).empty())
                AddTag(info_.tags, "comment", Text(v2->comment_list[i].text));
    }
    if (v1) {
        AddTag(info_.tags, "title", Text(v1->title, sizeof v1->title));
        AddTag(info_.tags, "artist", Text(v1->artist, sizeof v1->artist));
        AddTag(info_.tags, "album", Text(v1->album, sizeof v1->album));
        AddTag(info_.tags, "date", Text(v1->year, sizeof v1->year));
        AddTag(info_.tags, "comment", Text(v1->comment, sizeof v1->comment));
    }
}

bool Mp3Decoder::Decode(std::vector<float>& out) {
    for (int empty = 0; empty < kMaxEmptyFrames; ++empty) {
        off_t frame_number = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int ret = mpg123_decode_frame(handle_, &frame_number, &audio, &bytes);
        if (ret == MPG123_NEW_FORMAT) {
            long rate = 0;
            int encoding = 0;
            if (mpg123_getformat(handle_, &rate, &channels_, &encoding) != MPG123_OK ||
                (channels_ != 1 && channels_ != 2))
                return false;
        } else if (ret != MPG123_OK) {
            return false;  // the end, or the input could not be read further
        }
        if (!audio || bytes == 0) continue;
        const auto* samples = reinterpret_cast<const float*>(audio);
        const size_t count = bytes / sizeof(float);
        if (channels_ == 2) {
            out.insert(out.end(), samples, samples + count - count % 2);
        } else {
            // Mono goes to both speakers at full level.
            out.reserve(out.size() + count * 2);
            for (size_t i = 0; i < count; ++i) out.insert(out.end(), 2, samples[i]);
        }
        return true;
    }
    return false;
}

bool Mp3Decoder::Seek(double seconds) {
    if (info_.live || !(seconds >= 0)) return false;
    const auto target = static_cast<off_t>(std::llround(seconds * info_.sample_rate));
    return mpg123_seek(handle_, target, SEEK_SET) >= 0;
}

}  // namespace xa
