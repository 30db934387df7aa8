// Tags and lengths as TagLib reads them from files that real encoders made,
// and from tag bytes in every encoding ID3 allows, written by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "ffmpeg_media.h"
#include "music_tags/tag_reader.h"
#include "music_tags/tag_text.h"
#include "tagged_media.h"

namespace {

// The length of the tones made below: each call of Sine passes 8 as its last argument. Change the
// two together, since with the tolerance below only 7940 to 8060 ms passes.
constexpr qint64 kLengthMs = 8000;
// Encoders add priming and padding; TagLib's MP3 length comes from frames.
constexpr qint64 kLengthToleranceMs = 60;

// UTF-8 bytes, so that results compare with the plain literals of this source and print readably
// in failures.
std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

// GoogleTest finds this printer by argument-dependent lookup, so it stands in the namespace of
// TrackTags; within the unnamed namespace it would not be found and failures would show raw bytes.
void PrintTo(const TrackTags& t, std::ostream* os) {
    *os << "{" << Utf8(t.title) << " | " << Utf8(t.artist) << " | " << Utf8(t.album) << " | " << Utf8(t.albumArtist)
        << " | " << Utf8(t.genre) << " | " << t.trackNumber << " | " << t.year << " | " << t.lengthMs << " ms}";
}

namespace {

// The folder and the bare MP3 are made once per suite, not once per test. The derived suites share
// the two static pointers: each suite fills them at its start and frees them at its end, so a
// pointer is good only while its own suite runs. Tests of one suite write into one folder, so
// their file names must differ.
class TagReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        // One MP3 without tags, for the hand-written tags to stand before.
        ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 8),
                                         {"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "0"},
                                         Path("bare.mp3").toStdString()));
        // Held in memory, so that each test can put its own tag bytes around the same audio
        // without running the encoder again.
        bareMp3_ = new QByteArray(tagged_media::Contents(Path("bare.mp3")));
        // Contents() gives an empty array when the file cannot be opened, and without audio the
        // length checks would fail for the wrong reason.
        ASSERT_FALSE(bareMp3_->isEmpty());
    }
    static void TearDownTestSuite() {
        delete bareMp3_;
        delete dir_;
    }
    // The fallback charset outlives a test. Without this reset, a windows-1251 case would change
    // how later tests read their 8-bit texts.
    void TearDown() override { SetFallbackCharset("ISO-8859-1"); }

    static QString Path(const QString& name) { return dir_->filePath(name); }
    // ReadTrackTags takes the path as file system bytes, not as a QString, which is what lets the
    // last test pass a name that is not UTF-8.
    static QByteArray Bytes(const QString& name) { return QFile::encodeName(Path(name)); }

    // NAME made of BEFORE, the bare MP3's audio, and AFTER.
    static QByteArray MakeMp3(const QString& name, const QByteArray& before, const QByteArray& after = {}) {
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one. The tests then go on and fail at the reading.
        EXPECT_TRUE(tagged_media::Write(Path(name), before + *bareMp3_ + after));
        return Bytes(name);
    }

    static QTemporaryDir* dir_;
    static QByteArray* bareMp3_;
};

QTemporaryDir* TagReaderTest::dir_ = nullptr;
QByteArray* TagReaderTest::bareMp3_ = nullptr;

// One file for ffmpeg to make: the options carry codec and metadata, and the name becomes part of
// the test's name, so it must be unique and hold only letters and digits.
struct EncodedCase {
    const char* name;
    const char* file;
    std::vector<std::string> options;
    TrackTags expected;  // lengthMs is checked within the tolerance
};

// Puts "-metadata" before each pair and appends both to the codec options, which come by value and
// so can be extended here. Two codec options and the seven pairs of kFullTags give 16 arguments.
std::vector<std::string> Tags(std::vector<std::string> codec, const std::vector<std::string>& pairs) {
    for (const std::string& pair : pairs) {
        codec.push_back("-metadata");
        codec.push_back(pair);
    }
    return codec;
}

// Full() holds what must be read back from these, so change both together. The accented letters
// show whether a format's text encoding survives the way through encoder and reader.
const std::vector<std::string> kFullTags = {
    "title=Zoë's Song", "artist=Ångström", "album=Ünïcode Album", "album_artist=Various Ärtists",
    "track=3/12",       "date=2019",       "genre=Jazz"};

// The values stand in the field order of TrackTags. Of "track=3/12" only the 3 is expected, the
// total being dropped, and the date becomes the number 2019.
TrackTags Full() {
    return {QString::fromUtf8("Zoë's Song"),
            QString::fromUtf8("Ångström"),
            QString::fromUtf8("Ünïcode Album"),
            QString::fromUtf8("Various Ärtists"),
            "Jazz",
            3,
            2019,
            kLengthMs};
}

// WithParamInterface adds the parameter to the common fixture, which stays free of one because the
// TEST_F tests below use it too.
class EncodedTags : public TagReaderTest, public ::testing::WithParamInterface<EncodedCase> {};

TEST_P(EncodedTags, AreReadWithTheLength) {
    const EncodedCase& c = GetParam();
    ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 48000, 8), c.options, Path(c.file).toStdString()));
    const TagReading reading = ReadTrackTags(Bytes(c.file));
    // The tags are dereferenced next, so the test has to stop here when there are none; the
    // reader's own error is then shown.
    ASSERT_TRUE(reading.tags) << Utf8(reading.error);
    TrackTags tags = *reading.tags;
    EXPECT_NEAR(tags.lengthMs, c.expected.lengthMs, kLengthToleranceMs);
    // The length has been compared within its tolerance. Setting it to the expected value lets the
    // comparison below demand that every other field be exactly equal: a length of 8026 ms passes
    // above and would fail there.
    tags.lengthMs = c.expected.lengthMs;
    EXPECT_EQ(tags, c.expected);
}

// Fields that a case does not write must come back empty or 0: the Cyrillic one sets no album
// artist, genre or date. The lambda at the end names each test after its case instead of its
// index.
INSTANTIATE_TEST_SUITE_P(
    Encoders, EncodedTags,
    ::testing::Values(
        EncodedCase{"Id3v23Utf16", "v23.mp3", Tags({"-c:a", "libmp3lame", "-id3v2_version", "3"}, kFullTags), Full()},
        EncodedCase{"Id3v24Cyrillic", "v24.mp3",
                    Tags({"-c:a", "libmp3lame", "-id3v2_version", "4"},
                         {"title=Группа крови", "artist=Кино", "album=Звезда по имени Солнце", "track=1"}),
                    TrackTags{QString::fromUtf8("Группа крови"),
                              QString::fromUtf8("Кино"),
                              QString::fromUtf8("Звезда по имени Солнце"),
                              {},
                              {},
                              1,
                              0,
                              kLengthMs}},
        EncodedCase{"Flac", "a.flac", Tags({"-c:a", "flac"}, kFullTags), Full()},
        EncodedCase{"OggVorbis", "a.ogg", Tags({"-c:a", "libvorbis"}, kFullTags), Full()},
        EncodedCase{"Opus", "a.opus", Tags({"-c:a", "libopus"}, kFullTags), Full()},
        EncodedCase{"M4aAac", "a.m4a", Tags({"-c:a", "aac"}, kFullTags), Full()},
        // WavPack files carry APEv2 tags.
        EncodedCase{"WavPackApe", "a.wv", Tags({"-c:a", "wavpack"}, kFullTags), Full()}),
    [](const auto& info) { return std::string(info.param.name); });

// Copies the 16-bit units as they lie in memory, which is low byte first on a little-endian host.
// size() counts units, hence the doubling: "A" gives the two bytes 41 00. No byte order mark is
// added; the callers put it in front.
QByteArray Utf16Le(const QString& text) { return {reinterpret_cast<const char*>(text.utf16()), text.size() * 2}; }

// Splits each unit by shifting, so the order does not depend on the host: "ë", U+00EB, gives 00
// EB. The loop goes by units, so a character beyond the 16-bit plane comes out as its two
// surrogates, each high byte first.
QByteArray Utf16Be(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() >> 8);
        bytes += static_cast<char>(c.unicode() & 0xff);
    }
    return bytes;
}

// The expected title and artist are UTF-8, whatever encoding the tag bytes have. The charset is
// the fallback set before reading, and it decides only where the text is 8-bit and not valid
// UTF-8.
struct WrittenCase {
    const char* name;
    QByteArray charset;
    QByteArray before;  // tag bytes before the audio
    QByteArray after;   // and after it
    const char* title;
    const char* artist;
};

class WrittenTags : public TagReaderTest, public ::testing::WithParamInterface<WrittenCase> {};

TEST_P(WrittenTags, AreReadInTheirEncodingOrTheFallbackCharset) {
    const WrittenCase& c = GetParam();
    // An unknown charset is refused and the old one stays, so without this check a case could run
    // under the wrong charset.
    ASSERT_TRUE(SetFallbackCharset(c.charset));
    const TagReading reading = ReadTrackTags(MakeMp3(QString(c.name) + ".mp3", c.before, c.after));
    ASSERT_TRUE(reading.tags) << Utf8(reading.error);
    EXPECT_EQ(Utf8(reading.tags->title), c.title);
    EXPECT_EQ(Utf8(reading.tags->artist), c.artist);
    // The tag bytes must not count as audio, whether they stand before or after it.
    EXPECT_NEAR(reading.tags->lengthMs, kLengthMs, kLengthToleranceMs);
}

using tagged_media::Id3v1;
using tagged_media::Id3v2;
using tagged_media::Id3v2TextFrame;

// TIT2 is the title and TPE1 the artist. The encoding byte is ID3's: 0 for Latin-1, 1 for UTF-16
// with a byte order mark, 2 for UTF-16BE without one, 3 for UTF-8. The last two exist only from
// version 4 on, so the cases pair them with it.
QByteArray TwoFrames(int version, char encoding, const QByteArray& title, const QByteArray& artist) {
    return Id3v2(version,
                 Id3v2TextFrame(version, "TIT2", encoding, title) + Id3v2TextFrame(version, "TPE1", encoding, artist));
}

const QString kZoe = QString::fromUtf8("Zoë's Song");
const QString kAngstrom = QString::fromUtf8("Ångström");
// U+FEFF in each byte order. With encoding 1 each text starts with its own mark, so it is put
// before the title and before the artist.
const QByteArray kBomLe("\xff\xfe", 2);
const QByteArray kBomBe("\xfe\xff", 2);

// "Caf\xc3\xa9" is valid UTF-8 and must read as "Café" though declared Latin-1. In "\xcf\xe5..."
// the lead byte CF lacks its continuation byte, so the fallback decides and windows-1251 gives
// "Песня". The lone surrogate is D83D followed by a space, and U+FFFD, EF BF BD in UTF-8, is
// expected in its place. Its literal contains NULs, so its length of 6 is given; a plain literal
// would end at the first.
INSTANTIATE_TEST_SUITE_P(
    Encodings, WrittenTags,
    ::testing::Values(
        WrittenCase{"Id3v1Latin1", "ISO-8859-1", {}, Id3v1("Caf\xe9", "Bj\xf6rk", "Album", 1), "Café", "Björk"},
        WrittenCase{"Id3v1Utf8", "ISO-8859-1", {}, Id3v1("Caf\xc3\xa9", "Bj\xc3\xb6rk", "Album", 1), "Café", "Björk"},
        WrittenCase{"Id3v1Windows1251",
                    "windows-1251",
                    {},
                    Id3v1("\xcf\xe5\xf1\xed\xff", "\xca\xe8\xed\xee", "", 1),
                    "Песня",
                    "Кино"},
        WrittenCase{"Id3v23Latin1", "ISO-8859-1", TwoFrames(3, 0, "Caf\xe9", "Bj\xf6rk"), {}, "Café", "Björk"},
        WrittenCase{"Id3v23Latin1HoldingUtf8",
                    "ISO-8859-1",
                    TwoFrames(3, 0, "Caf\xc3\xa9", "Bj\xc3\xb6rk"),
                    {},
                    "Café",
                    "Björk"},
        WrittenCase{"Id3v23Latin1HoldingWindows1251",
                    "windows-1251",
                    TwoFrames(3, 0, "\xcf\xe5\xf1\xed\xff", "\xca\xe8\xed\xee"),
                    {},
                    "Песня",
                    "Кино"},
        WrittenCase{"Id3v23Utf16LittleEndianBom",
                    "ISO-8859-1",
                    TwoFrames(3, 1, kBomLe + Utf16Le(kZoe), kBomLe + Utf16Le(kAngstrom)),
                    {},
                    "Zoë's Song",
                    "Ångström"},
        WrittenCase{"Id3v23Utf16BigEndianBom",
                    "ISO-8859-1",
                    TwoFrames(3, 1, kBomBe + Utf16Be(kZoe), kBomBe + Utf16Be(kAngstrom)),
                    {},
                    "Zoë's Song",
                    "Ångström"},
        WrittenCase{"Id3v24Utf16BigEndianWithoutBom",
                    "ISO-8859-1",
                    TwoFrames(4, 2, Utf16Be(kZoe), Utf16Be(kAngstrom)),
                    {},
                    "Zoë's Song",
                    "Ångström"},
        WrittenCase{"Id3v24Utf8",
                    "ISO-8859-1",
                    TwoFrames(4, 3, kZoe.toUtf8(), kAngstrom.toUtf8()),
                    {},
                    "Zoë's Song",
                    "Ångström"},
        // Beyond the 16-bit plane: a pair of surrogates in UTF-16, one character.
        WrittenCase{"Id3v24Utf8BeyondTheBasicPlane",
                    "ISO-8859-1",
                    TwoFrames(4, 3, "\xf0\x9f\x8e\xb5 Song", "\xf0\x9f\x8e\xb9"),
                    {},
                    "🎵 Song",
                    "🎹"},
        WrittenCase{"Id3v23Utf16BeyondTheBasicPlane",
                    "ISO-8859-1",
                    TwoFrames(3, 1, kBomLe + Utf16Le(QString::fromUtf8("🎵 Song")), kBomLe + Utf16Le("A")),
                    {},
                    "🎵 Song",
                    "A"},
        // A surrogate without its pair is no character.
        WrittenCase{"Id3v23Utf16LoneSurrogate",
                    "ISO-8859-1",
                    TwoFrames(3, 1, kBomLe + QByteArray("\x3d\xd8 \x00S\x00", 6), kBomLe + Utf16Le("A")),
                    {},
                    "\xef\xbf\xbd S",
                    "A"},
        // ID3v2 wins over ID3v1 where both are there.
        WrittenCase{"Id3v2BeforeId3v1", "ISO-8859-1", TwoFrames(4, 3, "New", "Newer"), Id3v1("Old", "Older", "", 1),
                    "New", "Newer"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where audioFound is false the length is not checked at all; the file must still give tags
// instead of an error.
struct DamagedCase {
    const char* name;
    QByteArray before;
    QByteArray after;
    bool audioFound;  // whether TagLib still finds the first audio frame
};

class DamagedTags : public TagReaderTest, public ::testing::WithParamInterface<DamagedCase> {};

// What the tag holds is read where it can be, and the length where the audio
// can still be found.
TEST_P(DamagedTags, AreReadAsFarAsTheyGo) {
    const DamagedCase& c = GetParam();
    const TagReading reading = ReadTrackTags(MakeMp3(QString(c.name) + ".mp3", c.before, c.after));
    ASSERT_TRUE(reading.tags) << Utf8(reading.error);
    if (c.audioFound) {
        EXPECT_NEAR(reading.tags->lengthMs, kLengthMs, kLengthToleranceMs);
    }
}

// A frame header with a plain big-endian size, as ID3v2.3 has it, two flag bytes and 16 filler
// bytes, whatever SIZE claims. The result is 26 bytes long even for 0x7fffffff, so the size can
// lie. ID must have at least four characters.
QByteArray FrameOfSize(const char* id, quint32 size) {
    QByteArray frame(id, 4);
    for (int shift = 24; shift >= 0; shift -= 8) frame += static_cast<char>((size >> shift) & 0xff);
    return frame + QByteArray(2, '\0') + QByteArray(16, 'x');
}

// In the first case the tag header itself lies: four bytes of 7F are 28 set bits, 268435455 bytes,
// so the audio's start cannot be told from it. In the next two the header's size is right and only
// a frame inside lies, so the audio is found behind the tag. The last has 8 bytes where an ID3v1
// block has 128.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedTags,
    ::testing::Values(
        // A tag whose size runs past the end of the file.
        DamagedCase{"TagPastTheEnd",
                    QByteArray("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10) + Id3v2TextFrame(3, "TIT2", 0, "Title"),
                    {},
                    false},
        // A picture frame that says it is 2 GB.
        DamagedCase{"HugePicture", Id3v2(3, FrameOfSize("APIC", 0x7fffffff)), {}, true},
        // A frame of size 0 among frames: no progress must mean no loop.
        DamagedCase{"EmptyFrame", Id3v2(3, FrameOfSize("TIT2", 0) + Id3v2TextFrame(3, "TPE1", 0, "A")), {}, true},
        DamagedCase{"Id3v1Cut", {}, QByteArray("TAG", 3) + "Title", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ffmpeg writes no ID3v1 block without an ID3v2 tag, so the block is written
// here: an ID3v1.1 block with every field.
TEST_F(TagReaderTest, Id3v1AloneGivesEveryField) {
    // Genre 17 is "Rock" in ID3v1's numbered list. The block has no place for an album artist, so
    // that field is expected empty.
    const QByteArray block = tagged_media::Id3v1("Plain Title", "Plain Artist", "Plain Album", 7, "1999", 17);
    const TagReading reading = ReadTrackTags(MakeMp3("v1.mp3", {}, block));
    ASSERT_TRUE(reading.tags) << Utf8(reading.error);
    TrackTags tags = *reading.tags;
    EXPECT_NEAR(tags.lengthMs, kLengthMs, kLengthToleranceMs);
    tags.lengthMs = kLengthMs;
    EXPECT_EQ(tags, (TrackTags{"Plain Title", "Plain Artist", "Plain Album", {}, "Rock", 7, 1999, kLengthMs}));
}

// Three ways to fail: text under an audio name, a file of no bytes and a file that does not exist.
// Each must give no tags and a text saying why.
TEST_F(TagReaderTest, WhatIsNoAudioIsRefusedWithAReason) {
    ASSERT_TRUE(tagged_media::Write(Path("notes.mp3"), "These are notes, not music.\n"));
    ASSERT_TRUE(tagged_media::Write(Path("empty.flac"), {}));
    for (const char* name : {"notes.mp3", "empty.flac", "missing.ogg"}) {
        const TagReading reading = ReadTrackTags(Bytes(name));
        EXPECT_FALSE(reading.tags) << name;
        EXPECT_FALSE(reading.error.isEmpty()) << name;
    }
}

TEST_F(TagReaderTest, NamesThatAreNotUtf8AreReadAsSpelt) {
    // Joined from bytes, because E9 followed by a dot is not valid UTF-8 and would not survive a
    // QString.
    const QByteArray name = QFile::encodeName(dir_->path()) + "/caf\xe9.mp3";
    ASSERT_TRUE(tagged_media::Write(Path("plain.mp3"), TwoFrames(4, 3, "Latin Name", "X") + *bareMp3_));
    // Write() takes a QString and cannot spell the name, so the file is written under a plain one
    // and renamed through the C library, which takes bytes.
    ASSERT_EQ(std::rename(Bytes("plain.mp3").constData(), name.constData()), 0);
    const TagReading reading = ReadTrackTags(name);
    // Done before the ASSERT below, which would leave the test early and the file behind.
    std::remove(name.constData());  // Qt cannot name it to remove it
    ASSERT_TRUE(reading.tags) << Utf8(reading.error);
    EXPECT_EQ(Utf8(reading.tags->title), "Latin Name");
}

}  // namespace
