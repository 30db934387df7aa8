// What a cue sheet says, in the forms sheets come in, and what is left of a
// damaged one: every TRACK line stays a track.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "cue_sheets/cue_sheet.h"
#include "music_tags/tag_text.h"

namespace {

// CueTrack holds its times in frames, so a sheet's mm:ss:ff compares as whole seconds times this:
// 00:08:00 is 8 * kSecond.
constexpr qint64 kSecond = kCueFramesPerSecond;

// Text is compared as UTF-8 bytes, so that it matches the literals of this file and shows readably
// when a check fails.
std::string Utf8(const QString& s) { return s.toStdString(); }

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stay in CueTrack's own
// namespace, the global one; inside the unnamed namespace it would not be found and a failure
// would not print these fields.
void PrintTo(const CueTrack& t, std::ostream* os) {
    *os << "{" << t.number << " file " << t.file << " " << Utf8(t.title) << " | " << Utf8(t.performer) << " " << t.start
        << ".." << t.end << " pregap " << t.pregap << "}";
}

// Outside the unnamed namespace for the same reason: the comparison inside std::vector finds it
// only through CueTrack's namespace. A field added to CueTrack goes unchecked by the tests here
// until it is compared here too.
bool operator==(const CueTrack& a, const CueTrack& b) {
    return a.number == b.number && a.file == b.file && a.title == b.title && a.performer == b.performer &&
           a.start == b.start && a.end == b.end && a.pregap == b.pregap;
}

namespace {

// Tracks 1 and 3 name no performer, so they must take the album's; track 2 has its own, and an
// INDEX 00 five frames before its INDEX 01.
const char* const kAlbum =
    "REM GENRE \"Ambient\"\n"
    "REM DATE 2021\n"
    "PERFORMER \"The Tones\"\n"
    "TITLE \"Three Tones\"\n"
    "FILE \"album.flac\" WAVE\n"
    "  TRACK 01 AUDIO\n"
    "    TITLE \"Low\"\n"
    "    INDEX 01 00:00:00\n"
    "  TRACK 02 AUDIO\n"
    "    TITLE \"Middle\"\n"
    "    PERFORMER \"Guest\"\n"
    "    INDEX 00 00:07:70\n"
    "    INDEX 01 00:08:00\n"
    "  TRACK 03 AUDIO\n"
    "    TITLE \"High\"\n"
    "    INDEX 01 00:16:00\n";

TEST(CueSheet, ReadsTheAlbumAndItsTracks) {
    const CueSheet sheet = ParseCueSheet(kAlbum);
    EXPECT_EQ(Utf8(sheet.title), "Three Tones");
    EXPECT_EQ(Utf8(sheet.performer), "The Tones");
    EXPECT_EQ(Utf8(sheet.date), "2021");
    EXPECT_EQ(Utf8(sheet.genre), "Ambient");
    ASSERT_EQ(sheet.files, std::vector<QByteArray>{"album.flac"});
    // A track ends where the next one's INDEX 01 lies: "Low" runs to 00:08:00, not to the INDEX 00
    // at 00:07:70, and that gap does not count as a pregap. The last track has no successor, and
    // its end of -1 stands for the end of the file.
    EXPECT_EQ(sheet.tracks, (std::vector<CueTrack>{{1, 0, "Low", "The Tones", 0, 8 * kSecond, 0},
                                                   {2, 0, "Middle", "Guest", 8 * kSecond, 16 * kSecond, 0},
                                                   {3, 0, "High", "The Tones", 16 * kSecond, -1, 0}}));
}

struct FormCase {
    const char* name;
    QByteArray content;
};

class SheetForms : public ::testing::TestWithParam<FormCase> {};

// The same sheet as written by other tools reads the same.
TEST_P(SheetForms, ReadAsTheSameSheet) {
    // Both sides come from the parser, so this shows only that the forms agree; the values
    // themselves are pinned by ReadsTheAlbumAndItsTracks.
    const CueSheet plain = ParseCueSheet(kAlbum);
    const CueSheet sheet = ParseCueSheet(GetParam().content);
    EXPECT_EQ(Utf8(sheet.title), Utf8(plain.title));
    EXPECT_EQ(Utf8(sheet.performer), Utf8(plain.performer));
    EXPECT_EQ(sheet.files, plain.files);
    EXPECT_EQ(sheet.tracks, plain.tracks);
}

// Takes a copy because replace() edits in place. The match is case-sensitive and covers every
// occurrence, so "  " to a tab turns a four-space indent into two tabs.
QByteArray Replaced(QByteArray s, const char* from, const char* to) { return s.replace(from, to); }

QByteArray Utf16Le(const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    // The size is given in bytes, two per UTF-16 unit, because ASCII text has a zero in every
    // second byte and would end there as a C string. The units are copied as they lie in memory,
    // which matches the FF FE mark on a little-endian machine.
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SheetForms,
    ::testing::Values(FormCase{"CrLf", Replaced(kAlbum, "\n", "\r\n")}, FormCase{"Cr", Replaced(kAlbum, "\n", "\r")},
                      FormCase{"NoFinalNewline", QByteArray(kAlbum).chopped(1)},
                      FormCase{"Utf8Bom", QByteArray("\xEF\xBB\xBF") + kAlbum}, FormCase{"Utf16LeBom", Utf16Le(kAlbum)},
                      FormCase{
                          "LowerCaseKeywords",
                          Replaced(Replaced(Replaced(kAlbum, "TRACK", "track"), "INDEX", "index"), "TITLE", "Title")},
                      FormCase{"Tabs", Replaced(kAlbum, "  ", "\t")},
                      FormCase{"TrailingSpaces", Replaced(kAlbum, "\n", "  \n")}),
    [](const auto& info) { return std::string(info.param.name); });

// The title is raw bytes as they stand in the sheet; expected is the same text in UTF-8.
struct TextCase {
    const char* name;
    QByteArray charset;
    QByteArray title;
    const char* expected;
};

class SheetTexts : public ::testing::TestWithParam<TextCase> {
protected:
    // The fallback charset outlives a test, so it is put back here, which GoogleTest does even
    // after a failed ASSERT.
    void TearDown() override { SetFallbackCharset("ISO-8859-1"); }
};

TEST_P(SheetTexts, AreUtf8OrInTheFallbackCharset) {
    const TextCase& c = GetParam();
    ASSERT_TRUE(SetFallbackCharset(c.charset));
    // The title comes twice, quoted before any TRACK for the album and bare after one for the
    // track, so both ways of reading it are decoded.
    const CueSheet sheet = ParseCueSheet("TITLE \"" + c.title + "\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nTITLE " +
                                         c.title + "\nINDEX 01 00:00:00\n");
    EXPECT_EQ(Utf8(sheet.title), c.expected);
    ASSERT_EQ(sheet.tracks.size(), 1u);
    EXPECT_EQ(Utf8(sheet.tracks[0].title), c.expected);
}

// The first two cases share a fallback: C3 AB is valid UTF-8 and must not be read as two Latin-1
// letters, while a lone EB is not valid UTF-8 and falls back.
INSTANTIATE_TEST_SUITE_P(Charsets, SheetTexts,
                         ::testing::Values(TextCase{"Utf8", "ISO-8859-1", "Zo\xc3\xab", "Zoë"},
                                           TextCase{"Latin1", "ISO-8859-1", "Zo\xeb", "Zoë"},
                                           TextCase{"Windows1251", "windows-1251", "\xcf\xe5\xf1\xed\xff", "Песня"},
                                           TextCase{"ShiftJis", "Shift_JIS", "\x93\xfa\x96\x7b", "日本"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CueSheet, SeveralFilesEachEndTheirLastTrack) {
    const CueSheet sheet = ParseCueSheet(
        "FILE \"one.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 01:00:00\n"
        "FILE two.wav WAVE\nTRACK 03 AUDIO\nPREGAP 00:02:00\nINDEX 01 00:00:00\n"
        "FILE \"a \"quoted\" name.mp3\" MP3\nTRACK 04 AUDIO\nINDEX 00 00:00:00\nINDEX 01 00:01:00\n");
    EXPECT_EQ(sheet.files, (std::vector<QByteArray>{"one.flac", "two.wav", "a \"quoted\" name.mp3"}));
    // Track 2 ends at -1 although track 3 starts at 0, because track 3 lies in another file.
    // PREGAP gives track 3 its two seconds without moving its start; track 4's INDEX 00 sets no
    // pregap, and it starts at its INDEX 01. The file numbers count from 0 into sheet.files.
    EXPECT_EQ(sheet.tracks, (std::vector<CueTrack>{{1, 0, "", "", 0, 60 * kSecond, 0},
                                                   {2, 0, "", "", 60 * kSecond, -1, 0},
                                                   {3, 1, "", "", 0, -1, 2 * kSecond},
                                                   {4, 2, "", "", kSecond, -1, 0}}));
}

struct DamageCase {
    const char* name;
    QByteArray content;
    // Whole tracks are compared, so a damaged line must neither drop a track nor spoil its other
    // fields.
    std::vector<CueTrack> expected;
};

class DamagedSheets : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSheets, KeepEveryTrack) { EXPECT_EQ(ParseCueSheet(GetParam().content).tracks, GetParam().expected); }

// In BadTimes each time but the last is refused: 61 seconds, a missing field, a negative minute,
// frame 75 and an outsized minute, so the start is 00:02:00. A track before any FILE gets file -1,
// and tracks without a readable number are counted on as 1 and 2. The binary case passes its
// length because a C string would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedSheets,
    ::testing::Values(
        // The second track starts before the first: the first runs to the file's end.
        DamageCase{"IndexesOutOfOrder",
                   "FILE a.flac WAVE\nTRACK 01 AUDIO\nINDEX 01 01:00:00\nTRACK 02 AUDIO\nINDEX 01 00:30:00\n",
                   {{1, 0, "", "", 60 * kSecond, -1, 0}, {2, 0, "", "", 30 * kSecond, -1, 0}}},
        DamageCase{"NoIndexStartsWhereThePreviousDid",
                   "FILE a.flac WAVE\nTRACK 01 AUDIO\nINDEX 01 00:10:00\nTRACK 02 AUDIO\nTITLE B\n",
                   {{1, 0, "", "", 10 * kSecond, -1, 0}, {2, 0, "B", "", 10 * kSecond, -1, 0}}},
        DamageCase{"BadTimes",
                   "FILE a.flac WAVE\nTRACK 01 AUDIO\nINDEX 01 00:61:00\nINDEX 01 0:1\nINDEX 01 -1:00:00\n"
                   "INDEX 01 00:00:75\nINDEX 01 99999999999:00:00\nINDEX 01 00:02:00\n",
                   {{1, 0, "", "", 2 * kSecond, -1, 0}}},
        DamageCase{"TrackBeforeAnyFile", "TRACK 01 AUDIO\nTITLE x\nINDEX 01 00:00:00\n", {{1, -1, "x", "", 0, -1, 0}}},
        DamageCase{"TrackWithoutNumber",
                   "FILE a WAVE\nTRACK\nTRACK zz AUDIO\n",
                   {{1, 0, "", "", 0, -1, 0}, {2, 0, "", "", 0, -1, 0}}},
        DamageCase{"UnclosedQuote",
                   "FILE \"a.flac WAVE\nTRACK 01 AUDIO\nTITLE \"Half\nINDEX 01 00:00:00\n",
                   {{1, 0, "Half", "", 0, -1, 0}}},
        DamageCase{
            "NulsAndBinary", QByteArray("FILE a WAVE\n\0\0\xff\xfe\nTRACK 01 AUDIO\n", 30), {{1, 0, "", "", 0, -1, 0}}},
        DamageCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
