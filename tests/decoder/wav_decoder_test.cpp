// The WAV reader on files made by the ffmpeg tool: samples as FFmpeg
// decodes them, what it leaves to FFmpeg, sizes that writers left wrong,
// tags, seeks, and sources that read short or fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/file_source.h"
#include "ffmpeg_media.h"
#include "memory_source.h"
#include "test_media.h"
#include "media/wav_decoder.h"

namespace {

using xa::WavDecoder;

// A left channel past full scale, so integer formats clip at both ends, and
// a different right one, so swapped or dropped channels show.
std::string Tone(double seconds, int rate, int channels) {
    // The list is cut to the channel count, so a mono file gets only the clipping 440 Hz tone. The
    // constant 0.2 is used only for the three-channel file that the reader must refuse.
    const std::vector<std::string> each{"1.2*sin(2*PI*440*t)", "0.7*sin(2*PI*1250*t+1)", "0.2"};
    return test_media::Expressions({each.begin(), each.begin() + std::min(channels, 3)}, rate, seconds);
}

// The file lands in the shared media folder under this name, so each caller picks its own. EXPECT
// is used because ASSERT cannot stand in a function that returns a value; after a failure the path
// still goes back and the caller's own checks fail as well.
std::string Make(const std::string& name, const std::string& source, const std::vector<std::string>& options) {
    const std::string path = xa_test::TestMedia::Folder() + "/" + name;
    EXPECT_TRUE(test_media::Generate(source, options, path)) << path;
    return path;
}

// A file that cannot be opened reads as empty.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// FFmpeg's own decode as interleaved stereo, mono on both channels at full
// level: its -ac 2 would mix mono 3 dB down.
std::vector<float> FfmpegDecode(const std::string& path, int channels) {
    // No rate or channel option is given, so the samples come out as the file holds them. The path
    // stands in single quotes for the shell and must not contain one itself.
    const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -i '" + path + "' -f f32le -";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::vector<float> raw;
    float buffer[4096];
    // fread counts whole floats here, so n is a number of samples and not of bytes. A null pipe
    // skips the loop and fails the check below.
    for (size_t n; pipe && (n = std::fread(buffer, sizeof(float), 4096, pipe)) > 0;)
        raw.insert(raw.end(), buffer, buffer + n);
    // pclose waits for ffmpeg and returns its exit status, so a decode that broke off halfway
    // fails here instead of passing as a short result.
    EXPECT_TRUE(pipe && pclose(pipe) == 0) << cmd;
    if (channels == 2) return raw;
    std::vector<float> stereo;
    for (float v : raw) stereo.insert(stereo.end(), {v, v});
    return stereo;
}

// Checks the contract of Decode on the way: a true result has appended at least one sample and at
// most 4096 stereo frames, and never half a frame. The loop ends at the first false, which stands
// for the end and for a failure alike.
std::vector<float> DecodeAll(xa::Decoder& decoder) {
    std::vector<float> out;
    for (size_t before = 0; decoder.Decode(out); before = out.size()) {
        EXPECT_GT(out.size(), before);
        EXPECT_LE(out.size() - before, 2u * 4096);
        EXPECT_EQ(out.size() % 2, 0u);
    }
    return out;
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The upper half is widened before the shift: as a plain int, 0x8000 << 16 would not fit. The
// bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t Get32(const uint8_t* p) { return Get16(p) | uint32_t{Get16(p + 2)} << 16; }
void Put16(uint8_t* p, uint16_t v) { p[0] = v & 0xFF, p[1] = v >> 8; }
void Put32(uint8_t* p, uint32_t v) { Put16(p, v & 0xFFFF), Put16(p + 2, v >> 16); }

// A WAV file's top-level chunks, to take apart and put together again.
struct Chunk {
    std::string id;
    // Neither the eight header bytes nor the pad byte is kept here, so body.size() is exactly what
    // the size field should say.
    Bytes body;
};

// Walks the chunks from byte 12, just after "RIFF", the size and "WAVE". The RIFF size is not
// looked at, and fewer than eight bytes at the end are ignored.
std::vector<Chunk> Chunks(const Bytes& wav) {
    std::vector<Chunk> chunks;
    for (size_t pos = 12; pos + 8 <= wav.size();) {
        // A chunk that claims more than the file holds is cut at the end of the file, which keeps
        // the copy below inside the buffer.
        const size_t size = std::min<size_t>(Get32(&wav[pos + 4]), wav.size() - pos - 8);
        chunks.push_back({std::string(&wav[pos], &wav[pos + 4]), Bytes(&wav[pos + 8], &wav[pos + 8] + size)});
        // Chunks start at even offsets: a body of 3 bytes moves the position by 8 + 3 + 1 = 12.
        pos += 8 + size + (size & 1);
    }
    return chunks;
}

// The inverse of Chunks: every size is computed anew from the bodies, so a test that wants a wrong
// size has to patch it in after joining.
Bytes Join(const std::vector<Chunk>& chunks) {
    Bytes wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        wav.insert(wav.end(), c.id.begin(), c.id.end());
        wav.resize(wav.size() + 4);
        Put32(&wav[wav.size() - 4], static_cast<uint32_t>(c.body.size()));
        wav.insert(wav.end(), c.body.begin(), c.body.end());
        // The pad byte is left out of the chunk's own size but counts towards the RIFF size
        // written at the end.
        if (c.body.size() % 2) wav.push_back(0);
    }
    // The RIFF size covers all that follows its own field, hence the file size less 8.
    Put32(&wav[4], static_cast<uint32_t>(wav.size() - 8));
    return wav;
}

// The reference points into the vector passed in, so with a temporary it may be used only within
// the same expression. A missing chunk throws, which gtest reports as a failed test.
const Chunk& Find(const std::vector<Chunk>& chunks, const std::string& id) {
    const auto it = std::find_if(chunks.begin(), chunks.end(), [&](const Chunk& c) { return c.id == id; });
    if (it == chunks.end()) throw std::runtime_error("no " + id + " chunk");
    return *it;
}

// Where the header of the first chunk with this id starts.
size_t Offset(const Bytes& wav, const std::string& id) {
    // Adds up the same steps as Chunks does. From the result, +4 is the size field and +8 the
    // first byte of the body.
    size_t pos = 12;
    for (const Chunk& c : Chunks(wav)) {
        if (c.id == id) return pos;
        pos += 8 + c.body.size() + (c.body.size() & 1);
    }
    throw std::runtime_error("no " + id + " chunk");
}

// An extensible fmt chunk rewritten as the plain one of the same encoding,
// which FFmpeg never writes for more than 16 bits.
Bytes PlainFormat(const Bytes& wav) {
    std::vector<Chunk> chunks = Chunks(wav);
    for (Chunk& c : chunks) {
        if (c.id != "fmt ") continue;
        // In an extensible chunk the real encoding is in the first two bytes of the sub-format
        // GUID at offset 24. Moved to offset 0 it replaces 0xFFFE, and the cut to 16 bytes then
        // drops the extension, so the copy has to come first.
        Put16(c.body.data(), Get16(&c.body[24]));
        c.body.resize(16);
    }
    return Join(chunks);
}

struct FormatCase {
    const char* codec;
    int rate;
    int channels;
    bool plain;  // the fmt chunk rewritten from extensible to plain
    // The first field of the fmt chunk: 1 for integer PCM, 3 for float, 0xFFFE for extensible.
    uint16_t tag;
    // Rate times channels times bits, rounded to the nearest thousand: 22050 * 2 * 8 = 352800
    // gives 353, and 44100 * 24 = 1058400 gives 1058.
    int kbps;
};

// FFmpeg writes an extensible fmt chunk for more than 16 bits or 48 kHz.
constexpr FormatCase kFormats[] = {
    {"pcm_u8", 8000, 1, false, 1, 64},
    {"pcm_u8", 22050, 2, false, 1, 353},
    {"pcm_s16le", 44100, 2, false, 1, 1411},
    {"pcm_s16le", 22050, 1, false, 1, 353},
    {"pcm_s16le", 96000, 2, false, 0xFFFE, 3072},
    {"pcm_s24le", 48000, 2, false, 0xFFFE, 2304},
    {"pcm_s24le", 44100, 1, true, 1, 1058},
    {"pcm_s32le", 44100, 2, false, 0xFFFE, 2822},
    {"pcm_s32le", 8000, 1, true, 1, 256},
    {"pcm_f32le", 44100, 2, false, 0xFFFE, 2822},
    {"pcm_f32le", 22050, 1, true, 3, 706},
    {"pcm_f64le", 48000, 2, false, 0xFFFE, 6144},
    {"pcm_f64le", 11025, 1, true, 3, 706},
};

// Both decoders read the same file, also after the rewrite to a plain header, and their samples
// are compared one by one.
TEST(WavDecoder, DecodesEachFormatAsFfmpegDoes) {
    for (const FormatCase& c : kFormats) {
        const std::string name = std::string(c.codec) + "-" + std::to_string(c.rate) + "-" +
                                 std::to_string(c.channels) + (c.plain ? "-plain" : "") + ".wav";
        SCOPED_TRACE(name);
        const std::string path = Make(name, Tone(1, c.rate, c.channels), {"-c:a", c.codec});
        if (c.plain) WriteFile(path, PlainFormat(ReadFile(path)));
        // Proves that the file has the header layout the row is meant to cover; otherwise another
        // FFmpeg could quietly change which path is tested.
        ASSERT_EQ(Get16(Find(Chunks(ReadFile(path)), "fmt ").body.data()), c.tag);

        // The decoder is opened on a bare pointer to the source, so the source is declared first
        // and destroyed last.
        const auto source = xa::FileSource::Open(path);
        ASSERT_TRUE(source);
        const auto decoder = WavDecoder::Open(source.get());
        ASSERT_TRUE(decoder);
        const xa::StreamInfo& info = decoder->Info();
        EXPECT_EQ(info.sample_rate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.bitrate_kbps, c.kbps);
        EXPECT_DOUBLE_EQ(info.duration, 1.0);
        EXPECT_FALSE(info.live);

        const std::vector<float> got = DecodeAll(*decoder);
        const std::vector<float> want = FfmpegDecode(path, c.channels);
        // Two samples per frame for mono files too, because the decoder puts mono on both
        // channels.
        ASSERT_EQ(got.size(), 2u * c.rate);
        ASSERT_EQ(got.size(), want.size());
        float worst = 0;
        for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::fabs(got[i] - want[i]));
        // Within half a 24-bit step: the two agree exactly today, but another
        // FFmpeg build may round its conversion differently.
        EXPECT_LE(worst, 6e-8f);
    }
}

// Starts from one small file that the reader accepts and spoils a single thing per case, so a
// refusal can be put down to that one change.
TEST(WavDecoder, LeavesToFfmpegWhatItDoesNotRead) {
    // Bit-exact output has no LIST chunk, which makes the header 44 bytes long: 12 for RIFF, 8 +
    // 16 for fmt and 8 for the data header. The cuts below rely on this.
    const std::string base = Make("base.wav", Tone(0.1, 8000, 2), {"-c:a", "pcm_s16le", "-bitexact"});
    const Bytes wav = ReadFile(base);
    {
        MemorySource source(wav);
        ASSERT_TRUE(WavDecoder::Open(&source)) << "the file every case below spoils";
    }
    const auto other = [](const std::string& name, const std::string& source, const std::vector<std::string>& options) {
        return ReadFile(Make(name, source, options));
    };
    const auto renamed = [&](size_t at, const char* id) {
        Bytes b = wav;
        std::memcpy(&b[at], id, 4);
        return b;
    };
    // Changes only what the header claims; the chunk's body and the rest of the file stay as they
    // were.
    const auto sized = [&](const std::string& id, uint32_t size) {
        Bytes b = wav;
        Put32(&b[Offset(b, id) + 4], size);
        return b;
    };
    // The offset counts from the start of the fmt body: 4 is the sample rate, 12 the block align
    // and 14 the bits per sample. Only the rate is four bytes wide.
    const auto fmt_field = [&](size_t at, uint32_t value, int bytes) {
        Bytes b = wav;
        uint8_t* p = &b[Offset(b, "fmt ") + 8 + at];
        bytes == 2 ? Put16(p, static_cast<uint16_t>(value)) : Put32(p, value);
        return b;
    };
    // With the 44-byte header, 4 leaves only "RIFF", 12 no chunk at all, 20 a fmt header without
    // its body, 30 half a fmt body, and 43 a data header that lacks its last byte.
    const auto cut = [&](size_t size) { return Bytes(wav.begin(), wav.begin() + static_cast<ptrdiff_t>(size)); };
    std::vector<Chunk> with_junk = Chunks(wav);
    // Put between fmt and data, so the reader has to get past it to find the audio.
    with_junk.insert(with_junk.begin() + 1, Chunk{"JUNK", Bytes(6)});

    struct Refusal {
        const char* what;
        Bytes bytes;
        bool live = false;
    };
    const Refusal cases[] = {
        {"mp3", other("refused.mp3", Tone(0.1, 8000, 2), {"-c:a", "libmp3lame"})},
        {"RIFX", renamed(0, "RIFX")},
        {"RF64", other("rf64.wav", Tone(0.1, 8000, 2), {"-c:a", "pcm_s16le", "-rf64", "always"})},
        {"RIFF but AVI", renamed(8, "AVI ")},
        {"MS ADPCM", other("adpcm.wav", Tone(0.1, 8000, 2), {"-c:a", "adpcm_ms"})},
        {"mu-law", other("mulaw.wav", Tone(0.1, 8000, 2), {"-c:a", "pcm_mulaw"})},
        {"three channels", other("three.wav", Tone(0.1, 8000, 3), {"-c:a", "pcm_s16le"})},
        {"cut at 4", cut(4)},
        {"cut at 12", cut(12)},
        {"cut at 20", cut(20)},
        {"cut at 30", cut(30)},
        {"cut at 43", cut(43)},
        {"fmt claiming 2 GiB", sized("fmt ", 0x7FFFFFF0)},
        {"fmt claiming 4 GiB", sized("fmt ", 0xFFFFFFFF)},
        {"fmt of size 0", sized("fmt ", 0)},
        {"no data chunk", renamed(Offset(wav, "data"), "dat2")},
        {"a chunk before the data claiming 4 GiB",
         [&] {
             Bytes b = Join(with_junk);
             // Patched after Join, which would write the true size. The body starts at 44, and 44
             // + 0xFFFFFFF0 wraps to 28 in 32 bits, so a careless sum would send the reader back
             // into the fmt chunk.
             Put32(&b[Offset(b, "JUNK") + 4], 0xFFFFFFF0);
             return b;
         }()},
        {"block align off", fmt_field(12, 3, 2)},
        {"sample rate 0", fmt_field(4, 0, 4)},
        {"sample rate 768001", fmt_field(4, 768001, 4)},
        {"12 bits", fmt_field(14, 12, 2)},
        {"live", wav, true},
    };
    for (const Refusal& c : cases) {
        // The last case holds the intact file, so only the live flag can be the cause of its
        // refusal.
        MemorySource source(c.bytes, {.live = c.live});
        EXPECT_FALSE(WavDecoder::Open(&source)) << c.what;
    }
}

// Sizes of zero or far beyond the end must both give the whole second of audio, with the length
// taken from the file itself.
TEST(WavDecoder, TrustsTheFileOverSizesLeftWrong) {
    const std::string path = Make("second.wav", Tone(1, 44100, 2), {"-c:a", "pcm_s16le", "-bitexact"});
    const Bytes wav = ReadFile(path);
    const std::vector<float> want = FfmpegDecode(path, 2);
    struct Sizes {
        uint32_t riff, data;
        size_t trailing;  // bytes after the audio, less than a frame
    };
    for (const Sizes& s : {Sizes{0xF0F0F0F0, 0xF0F0F0F0, 0}, Sizes{0xFFFFFFFF, 0xFFFFFFFF, 3}, Sizes{0, 0, 1},
                           Sizes{0xF0F0F0F0, 0xF0F0F0F0, 2}}) {
        SCOPED_TRACE(testing::Message() << std::hex << s.riff << " " << s.data << " " << s.trailing);
        Bytes b = wav;
        Put32(&b[4], s.riff);
        Put32(&b[Offset(b, "data") + 4], s.data);
        // A frame is 4 bytes here, so 176400 + 3 bytes still make 44100 frames. The odd bytes must
        // neither lengthen the duration nor turn up as a sample.
        b.resize(b.size() + s.trailing, 0x55);
        MemorySource source(b);
        const auto decoder = WavDecoder::Open(&source);
        ASSERT_TRUE(decoder);
        EXPECT_DOUBLE_EQ(decoder->Info().duration, 1.0);
        EXPECT_EQ(DecodeAll(*decoder), want);
    }
}

// The id must have four characters, as the size is written at offset 4. The size leaves out the
// pad byte: "x" is stored with size 1 and takes up 10 bytes.
Bytes InfoItem(const std::string& id, const std::string& value) {
    Bytes item(id.begin(), id.end());
    item.resize(8);
    Put32(&item[4], static_cast<uint32_t>(value.size()));
    item.insert(item.end(), value.begin(), value.end());
    if (value.size() % 2) item.push_back(0);
    return item;
}

TEST(WavDecoder, ReadsInfoTagsBeforeOrAfterTheData) {
    const std::string path =
        Make("tagged.wav", Tone(0.5, 8000, 1),
             {"-c:a",           "pcm_s16le", "-bitexact",    "-metadata", "title=Night Train",    "-metadata",
              "artist=The Foo", "-metadata", "album=Bar",    "-metadata", "comment=spaced out  ", "-metadata",
              "date=2021",      "-metadata", "genre=Jazz",   "-metadata", "copyright=(c) me",     "-metadata",
              "track=7",        "-metadata", "language=eng", "-metadata", "encoded_by=Bob"});
    const std::vector<Chunk> written = Chunks(ReadFile(path));
    // The layouts below pick the chunks by index: 0 is fmt, 1 FFmpeg's LIST and 2 the data.
    ASSERT_EQ(written.size(), 3u);
    ASSERT_EQ(written[1].id, "LIST");
    // A second list of what FFmpeg would not write: an id without a name, a
    // title given again, an empty value, values of odd size and NUL ends.
    Chunk own{"LIST", {'I', 'N', 'F', 'O'}};
    // The length is passed because the constructor would otherwise stop at the first NUL: 9
    // letters and 2 NULs make the odd size 11.
    for (const auto& [id, value] : {std::pair<std::string, std::string>{"ISFT", std::string("Hand Tool\0\0", 11)},
                                    {"IKEY", "rain"},
                                    {"INAM", "Other Title"},
                                    {"ISBJ", ""},
                                    {"ISRC", "x"}}) {
        const Bytes item = InfoItem(id, value);
        own.body.insert(own.body.end(), item.begin(), item.end());
    }
    // An odd-sized chunk first: the ones after it start past its pad byte.
    const Chunk odd{"odd ", {1, 2, 3}};
    // What this expects: the first title wins over the later one, the empty ISBJ is dropped,
    // trailing blanks and NULs are cut, and ids without a name of their own keep the id as the
    // key.
    const xa::Properties want = {
        {"artist", "The Foo"}, {"comment", "spaced out"}, {"copyright", "(c) me"},  {"date", "2021"},
        {"genre", "Jazz"},     {"language", "eng"},       {"title", "Night Train"}, {"album", "Bar"},
        {"track", "7"},        {"encoded_by", "Bob"},     {"encoder", "Hand Tool"}, {"IKEY", "rain"},
        {"ISRC", "x"},
    };
    // FFmpeg's list comes before the hand-made one in both layouts, so the same title has to win
    // whether the second list stands before or after the data.
    const std::vector<std::vector<Chunk>> layouts = {
        {written[0], odd, written[1], own, written[2]},
        {written[0], odd, written[1], written[2], own},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.back().id == "data" ? "before the data" : "after the data");
        MemorySource source(Join(layout));
        const auto decoder = WavDecoder::Open(&source);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder->Info().tags, want);
        // Half a second at 8000 Hz is 4000 frames. More would mean that the list after the data
        // had been decoded as sound.
        EXPECT_EQ(DecodeAll(*decoder).size(), 2u * 4000);
    }
}

// A full decode serves as the reference, and after each seek the rest must equal its tail sample
// for sample.
TEST(WavDecoder, SeeksToTheExactFrame) {
    // Not bit-exact: FFmpeg's own LIST chunk comes before the data, which a
    // source that cannot seek skips by reading.
    const Bytes wav = ReadFile(Make("seek.wav", Tone(1, 44100, 2), {"-c:a", "pcm_s16le"}));
    ASSERT_EQ(Chunks(wav)[1].id, "LIST");
    MemorySource source(wav);
    const auto decoder = WavDecoder::Open(&source);
    ASSERT_TRUE(decoder);
    const std::vector<float> full = DecodeAll(*decoder);
    ASSERT_EQ(full.size(), 2u * 44100);

    // One block is decoded after going back to the start, so the first seek of the loop begins in
    // the middle of the stream and not at its end.
    std::vector<float> first;
    ASSERT_TRUE(decoder->Seek(0));
    ASSERT_TRUE(decoder->Decode(first));
    for (double seconds : {0.5, 0.123456, 0.0, 0.99999}) {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(decoder->Seek(seconds));
        // Times round down to a frame: 0.123456 s is 5444.4 and gives frame 5444, while 0.99999 s
        // is 44099.6 and leaves just the last frame.
        const auto frame = static_cast<ptrdiff_t>(std::floor(seconds * 44100));
        EXPECT_EQ(DecodeAll(*decoder), std::vector<float>(full.begin() + 2 * frame, full.end()));
    }
    std::vector<float> out;
    // A time past the end is a valid seek to the end, after which Decode reports the end and
    // appends nothing. A negative time or NaN is refused.
    EXPECT_TRUE(decoder->Seek(5));
    EXPECT_FALSE(decoder->Decode(out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(decoder->Seek(-0.5));
    EXPECT_FALSE(decoder->Seek(std::nan("")));

    MemorySource one_way(wav, {.seekable = false});
    const auto forward = WavDecoder::Open(&one_way);
    ASSERT_TRUE(forward);
    EXPECT_FALSE(forward->Seek(0.5));
    // The refused seek must not have moved the reader: the whole file still follows.
    EXPECT_EQ(DecodeAll(*forward), full);
}

TEST(WavDecoder, ReadsInLargeStepsAndStopsWhenTheSourceFails) {
    const std::string path = Make("reads.wav", Tone(1, 44100, 2), {"-c:a", "pcm_s16le", "-bitexact"});
    const Bytes wav = ReadFile(path);
    const size_t data_start = Offset(wav, "data") + 8;
    const std::vector<float> full = FfmpegDecode(path, 2);

    MemorySource whole(wav);
    auto decoder = WavDecoder::Open(&whole);
    ASSERT_TRUE(decoder);
    // Reads made while parsing the header are subtracted, so that the limit below concerns the
    // audio alone.
    const int header_reads = whole.reads();
    EXPECT_EQ(DecodeAll(*decoder), full);
    // The audio is 176400 bytes, so 176400 / 8192 + 1 allows 22 reads. A reader that fetched a
    // frame at a time would need thousands.
    EXPECT_LE(static_cast<size_t>(whole.reads() - header_reads), (wav.size() - data_start) / 8192 + 1);

    // A short read is not the end.
    MemorySource trickle(wav, {.max_read = 7});
    decoder = WavDecoder::Open(&trickle);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(DecodeAll(*decoder), full);

    // 60001 bytes are 15000 frames and one byte, so the failure falls inside a frame.
    MemorySource failing(wav, {.fail_at = static_cast<int64_t>(data_start) + 60001});
    decoder = WavDecoder::Open(&failing);
    ASSERT_TRUE(decoder);
    const std::vector<float> got = DecodeAll(*decoder);
    ASSERT_GT(got.size(), 0u);
    ASSERT_LT(got.size(), full.size());
    // What was decoded before the failure must be right as far as it goes, and the next Decode
    // must fail again.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), full.begin()));
    std::vector<float> out;
    EXPECT_FALSE(decoder->Decode(out));

    const auto file = xa::FileSource::Open(path);
    ASSERT_TRUE(file);
    decoder = WavDecoder::Open(file.get());
    ASSERT_TRUE(decoder);
    out.clear();
    ASSERT_TRUE(decoder->Decode(out));
    file->Cancel();
    EXPECT_FALSE(decoder->Decode(out));
    EXPECT_FALSE(decoder->Seek(0.5));
    // Still the one block of 4096 frames from before Cancel: the failed Decode has appended
    // nothing.
    EXPECT_EQ(out.size(), 2u * 4096);
}

}  // namespace
