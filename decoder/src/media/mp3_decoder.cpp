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
#include "media/mp3_length_scan.h"
#include "media/mpg123_reader.h"

namespace xa {
namespace {

// How far past a damaged stretch the next frame is looked for (the
// library's own 1 KiB gives up on a file with 2 KiB spoilt).
constexpr long kResyncLimit = 256 * 1024;
// Format changes in a row with no audio between them: a broken stream.
constexpr int kMaxEmptyFrames = 500;
// Where the first frame is looked for after the tags: any junk before it is
// short, and an info frame is at most one frame (under 3 KiB).
constexpr size_t kInfoFrameLook = 8 * 1024;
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

// Whether the file's first MPEG audio frame, after any ID3v2 tag, is an
// info frame (Xing, Info or VBRI), which states the file's length; also
// true when it cannot be told, as a measure would find nothing better.
bool StatesItsLength(ByteSource& reader) {
    uint8_t head[10];
    int64_t start = 0;
    if (ReadFully(reader, head, sizeof head) == sizeof head && std::memcmp(head, "ID3", 3) == 0) {
        // The tag's size is syncsafe: seven bits a byte; a footer adds ten.
        start = 10 + (int64_t{head[6] & 0x7F} << 21 | int64_t{head[7] & 0x7F} << 14 | int64_t{head[8] & 0x7F} << 7 |
                      int64_t{head[9] & 0x7F});
        if (head[5] & 0x10) start += 10;
    }
    std::vector<uint8_t> bytes(kInfoFrameLook);
    if (!reader.Seek(start)) return true;
    const size_t got = ReadFully(reader, bytes.data(), bytes.size());
    HeaderFacts facts;
    for (size_t i = 0; i + 4 <= got; ++i) {
        if (!ParseHeader(bytes.data() + i, facts)) continue;
        const auto frame = std::string_view(reinterpret_cast<const char*>(bytes.data()) + i,
                                            std::min<size_t>(static_cast<size_t>(facts.frame_bytes), got - i));
        for (const char* tag : {"Xing", "Info", "VBRI"})
            if (frame.find(tag) != std::string_view::npos) return true;
        return false;
    }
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

Mp3Decoder::Mp3Decoder(ByteSource* source) : source_(source), reader_(std::make_unique<Mpg123Reader>(source)) {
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
    if (!reader_->OpenOn(handle_)) return Opened::kNo;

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
    // Without an info frame the length is a guess from the first frame's
    // bit rate: measured in the background, then told again.
    if (!info_.live) {
        std::unique_ptr<ByteSource> another = source_->AnotherReader();
        if (another && !StatesItsLength(*another) && another->Seek(0))
            scan_ = std::make_unique<Mp3LengthScan>(std::move(another), flags);
    }
    return Opened::kYes;
}

double Mp3Decoder::TakeLaterDuration() {
    const double seconds = scan_ ? scan_->Take() : -1;
    if (seconds > 0) info_.duration = seconds;
    return seconds;
}

void Mp3Decoder::SetNewsCallback(const std::function<void()>& news) {
    if (scan_) scan_->SetFoundCallback(news);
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
