// The charset of tag texts that are not UTF-8: ISO-8859-1 unless chosen on
// the Opt menu; a choice reads the files again at once, is kept in
// Corvanel.ini and holds at the next start.
#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include "ffmpeg_media.h"
#include "form_fixture.h"
#include "music_tags/tag_text.h"

namespace {

// Gives the player an MP3 whose tag bytes are Windows-1251 and follows the first playlist row as
// the charset changes. Rows are named in the background, so the tests wait with RowBecomes instead
// of comparing at once. The fallback charset belongs to the process and outlives the form, so it
// is set back by hand between starts and after each test.
class TagCharset : public FormTest {
protected:
    void TearDown() override {
        FormTest::TearDown();
        SetFallbackCharset("ISO-8859-1");
    }
    // An MP3 whose only tag is an ID3v1 block written in Windows-1251.
    void StartWithCyrillicTrack() {
        const QByteArray path = ProgramPath("v1.mp3");
        ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 2), {"-c:a", "libmp3lame", "-id3v2_version", "0"},
                                         path.toStdString()));
        QStringEncoder cp1251("windows-1251");
        // Pads with zeros, or cuts, to the 30 bytes of an ID3v1 field. The count is of encoded
        // bytes: the title takes 12, so 18 zeros follow.
        auto field = [&](const QString& text) { return QByteArray(cp1251.encode(text)).leftJustified(30, '\0', true); };
        QFile file(QFile::decodeName(path));
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The block is 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes and must be the last in the file,
        // hence the append. The final 255 means no genre.
        file.write("TAG" + field("Группа крови") + field("Кино") + field("Звезда") + QByteArray("1988", 4) +
                   QByteArray(30, '\0') + char(255));
        file.close();
        WriteProgramFile("Corvanel.pls", path + "\r\n");
        // Without this key the row would show the file name and no tag text at all.
        WriteProgramFile("Corvanel.ini", "[Playlist]\r\nArtistTitle=1\r\n");
        StartForm();
    }
    QString Row() const {
        const QAbstractItemModel* rows = form->ListBox2->View()->model();
        return rows->data(rows->index(0, 0)).toString();
    }
    bool RowBecomes(const QString& text) const {
        return QTest::qWaitFor([&] { return Row() == text; }, 10000);
    }
    // Null when no item has the caption, so the caption must match the menu text exactly.
    TMenuItem* Item(const QString& caption) const {
        for (TMenuItem* item : form->TagCharset1->Items())
            if (item->Caption() == caption) return item;
        return nullptr;
    }
};

TEST_F(TagCharset, AChoiceReadsTheTagsAgainAndIsKept) {
    StartWithCyrillicTrack();
    ASSERT_TRUE(Item("Western (ISO-8859-1)") && Item("Cyrillic (Windows-1251)"));
    EXPECT_TRUE(Item("Western (ISO-8859-1)")->Checked());
    // Windows-1251 bytes read as ISO-8859-1.
    EXPECT_TRUE(RowBecomes(QString::fromLatin1(QStringEncoder("windows-1251").encode(u"1. Кино - Группа крови"))))
        << Row().toStdString();
    Item("Cyrillic (Windows-1251)")->Click();
    EXPECT_TRUE(Item("Cyrillic (Windows-1251)")->Checked());
    EXPECT_FALSE(Item("Western (ISO-8859-1)")->Checked());
    EXPECT_TRUE(RowBecomes("1. Кино - Группа крови")) << Row().toStdString();
    CloseForm();
    EXPECT_TRUE(ReadProgramFile("Corvanel.ini").contains("Charset=windows-1251"));
    // Back to the default, so that only the stored key can bring Cyrillic back at the next start.
    SetFallbackCharset("ISO-8859-1");
    StartForm();
    EXPECT_TRUE(Item("Cyrillic (Windows-1251)")->Checked());
    EXPECT_TRUE(RowBecomes("1. Кино - Группа крови")) << Row().toStdString();
}

TEST_F(TagCharset, TheDefaultIsNotWrittenAndAnUnknownNameKeepsIt) {
    WriteProgramFile("Corvanel.ini", "[Tags]\r\nCharset=no-such-charset\r\n");
    StartForm();
    EXPECT_EQ(FallbackCharset(), "ISO-8859-1");
    EXPECT_TRUE(Item("Western (ISO-8859-1)")->Checked());
    CloseForm();
    // Emptied because a close keeps keys it finds in the file; the Charset line from above could
    // otherwise still be there.
    WriteProgramFile("Corvanel.ini", "");
    StartForm();
    CloseForm();
    EXPECT_FALSE(ReadProgramFile("Corvanel.ini").contains("Charset"));
}

}  // namespace
