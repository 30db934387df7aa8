// Tracks named from their files' tags: off unless chosen on the Opt menu;
// then the rows read "N. Artist - Title" with the length at the right edge,
// falling back to the list's title or name of a row whose file has no title, the
// title line and the tray hint follow, and the choice is kept.
#include <QTest>

#include "ffmpeg_media.h"
#include "form_fixture.h"
#include "model/player_state.h"
#include "track_display/shown_rows.h"
#include "widgets/tray_icon.h"

namespace {

class TrackNames : public FormTest {
protected:
    // A tagged FLAC, one without tags and a file that is not there.
    void StartWithTracks() {
        const std::string tagged = ProgramPath("tagged.flac").toStdString();
        ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 8),
                                         {"-c:a", "flac", "-metadata", "title=Song One", "-metadata", "artist=Band"},
                                         tagged));
        ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 65), {"-c:a", "flac"},
                                         ProgramPath("untagged.flac").toStdString()));
        WriteProgramFile("Corvanel.pls", ProgramPath("tagged.flac") + "\r\n" + ProgramPath("untagged.flac") + "\r\n" +
                                             ProgramPath("missing.mp3") + "\r\n");
        StartForm();
    }
    QString Row(int row, int role = Qt::DisplayRole) const {
        const QAbstractItemModel* rows = form->ListBox2->View()->model();
        return rows->data(rows->index(row, 0), role).toString();
    }
    // Waits until the first row is named from its tags.
    void AwaitTags() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Row(0) == "1. Band - Song One"; }, 10000)) << Row(0).toStdString();
    }
    void Choose() { form->ArtistTitle1->Click(); }
};

TEST_F(TrackNames, RowsAreNamedByTheListUntilChosenThenFromTheTagsAtOnce) {
    StartWithTracks();
    EXPECT_FALSE(form->ArtistTitle1->Checked());
    struct Expected {
        const char* byName;
        const char* byTags;
        const char* length;
    };
    const Expected rows[] = {
        {"1. tagged.flac", "1. Band - Song One", "0:08"},
        // No title: the list's name for it, and still its length.
        {"2. untagged.flac", "2. untagged.flac", "1:05"},
        {"3. missing.mp3", "3. missing.mp3", ""},
        // No title in the file: the one its list gave it.
        {"4. untagged.flac", "4. From The List", "1:05"},
    };
    form->TrackPaths.Append({ProgramPath("untagged.flac")}, ExtrasWithTitles({"From The List"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Row(i), rows[i].byName);
        EXPECT_EQ(Row(i, ShownRows::LengthRole), "");
    }
    Choose();
    EXPECT_TRUE(form->ArtistTitle1->Checked());
    AwaitTags();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row(1, ShownRows::LengthRole) == "1:05"; }, 10000));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row(i), rows[i].byTags);
        EXPECT_EQ(Row(i, ShownRows::LengthRole), rows[i].length);
    }
    Choose();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Row(i), rows[i].byName);
}

TEST_F(TrackNames, TheChoiceIsKeptInTheSettingsFile) {
    StartWithTracks();
    CloseForm();
    // Never chosen: the settings file has no key for it.
    EXPECT_FALSE(ReadProgramFile("Corvanel.ini").contains("ArtistTitle"));
    StartForm();
    Choose();
    CloseForm();
    EXPECT_TRUE(ReadProgramFile("Corvanel.ini").contains("ArtistTitle=1"));
    StartForm();
    EXPECT_TRUE(form->ArtistTitle1->Checked());
    AwaitTags();
}

TEST_F(TrackNames, TheTitleLineAndTheTrayHintFollowTheRows) {
    StartWithTracks();
    Choose();
    form->ListBox2->SetItemIndex(0);
    form->ListBox2DblClick(form->ListBox2);
    InjectInputState(XA_INPUT_OPEN);
    InjectPlayerState(XA_PLAYER_PLAYING);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->SongName->Caption() == TitlePrefix + "1. Band - Song One"; }, 10000))
        << form->SongName->Caption().toStdString();
    // The hint is the player's state; what plays is the line under it.
    EXPECT_EQ(form->RxTrayIcon1->Hint(), "Corvanel Playing");
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->RxTrayIcon1->HintDetail() == "Band - Song One"; }, 10000));
    Choose();
    EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "1. tagged.flac");
    EXPECT_EQ(form->RxTrayIcon1->HintDetail(), "");
}

// Off, the right edge of a short row stays empty; on, the length is drawn there.
TEST_F(TrackNames, TheLengthIsDrawnAtTheRowsRightEdge) {
    StartWithTracks();
    form->Label6Click(form->Label6);
    auto rightEdgeInked = [&] {
        const QImage shot = form->ListBox2->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int rowHeight = form->ListBox2->ItemHeight();
        int inked = 0;
        for (int y = 0; y < rowHeight; ++y)
            for (int x = shot.width() - 30; x < shot.width(); ++x) inked += shot.pixel(x, y) != shot.pixel(0, y);
        return inked;
    };
    EXPECT_EQ(rightEdgeInked(), 0);
    Choose();
    AwaitTags();
    EXPECT_GT(rightEdgeInked(), 0);
}

}  // namespace
