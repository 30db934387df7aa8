// Undeclared or wrongly declared 8-bit texts are read as UTF-8 when they are
// UTF-8, otherwise in the chosen charset.
#include <gtest/gtest.h>

#include "music_tags/tag_text.h"

namespace {

// A plain literal converts to bytes only up to its first NUL, so a case with NULs inside must give
// its length, as PaddedWithNuls does.
struct TextCase {
    const char* name;
    QByteArray charset;
    QByteArray bytes;
    QString expected;
};

class TagTextTest : public ::testing::TestWithParam<TextCase> {
protected:
    // Puts back the charset that the other tests count on.
    void TearDown() override { SetFallbackCharset("ISO-8859-1"); }
};

TEST_P(TagTextTest, DecodesInUtf8OrTheFallbackCharset) {
    const TextCase& c = GetParam();
    ASSERT_TRUE(SetFallbackCharset(c.charset));
    EXPECT_EQ(DecodeTagText(c.bytes), c.expected);
}

// In CutUtf8 the lead byte C3 has no continuation, so the whole text is read as Latin-1, where C3
// is "Ã". The 12 bytes of PaddedWithNuls are "Title", three NULs and "junk": the text ends at the
// first NUL and what follows is dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, TagTextTest,
    ::testing::Values(TextCase{"Ascii", "ISO-8859-1", "Plain", "Plain"},
                      TextCase{"Utf8", "ISO-8859-1", "Zo\xc3\xab", QString::fromUtf8("Zoë")},
                      TextCase{"Latin1", "ISO-8859-1", "Zo\xeb", QString::fromUtf8("Zoë")},
                      TextCase{"Utf8EvenWithAnotherCharset", "windows-1251", "Zo\xc3\xab", QString::fromUtf8("Zoë")},
                      TextCase{"Windows1251", "windows-1251", "\xcf\xe5\xf1\xed\xff", QString::fromUtf8("Песня")},
                      TextCase{"ShiftJis", "Shift_JIS", "\x93\xfa\x96\x7b", QString::fromUtf8("日本")},
                      // A UTF-8 sequence cut off by a fixed-size field is not UTF-8.
                      TextCase{"CutUtf8", "ISO-8859-1", "Zo\xc3", QString::fromUtf8("ZoÃ")},
                      TextCase{"PaddedWithNuls", "ISO-8859-1", QByteArray("Title\0\0\0junk", 12), "Title"},
                      TextCase{"PaddedWithSpaces", "ISO-8859-1", "Title     ", "Title"},
                      TextCase{"Empty", "ISO-8859-1", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks both the reported name and the decoding, since either could change alone.
TEST(FallbackCharset, UnknownNameIsRefusedAndTheOldOneKept) {
    ASSERT_TRUE(SetFallbackCharset("windows-1251"));
    EXPECT_FALSE(SetFallbackCharset("no-such-charset"));
    EXPECT_EQ(FallbackCharset(), "windows-1251");
    EXPECT_EQ(DecodeTagText("\xcf\xe5\xf1\xed\xff"), QString::fromUtf8("Песня"));
    // A plain TEST has no fixture to reset the charset, so it is done by hand.
    SetFallbackCharset("ISO-8859-1");
}

}  // namespace
