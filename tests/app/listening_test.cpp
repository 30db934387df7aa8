// Shuffle, repeat and the jump box in the window: what the menu shows and
// sets, what follows the end of a track, and what is kept at close.
#include <QLineEdit>
#include <QTest>
#include <set>

#include "form_fixture.h"
#include "jump_box/jump_box.h"

namespace {
// Plays numbered tracks and tells from the opened paths which one the window chose.
// StartWithTracks writes a list in which row n, counted from zero, holds track n+1, then starts
// the window and clears the log. The tests pick a mode through the menu or a key, press Next or
// report the end of a track, and read the result with Opens. Reading also empties the log, so
// starting a track by hand is followed by a call that discards its own open.
class ListeningChoices : public FormTest {
protected:
    void StartWithTracks(int count) {
        QByteArray list;
        for (int i = 1; i <= count; ++i) list += "/m/" + QByteArray::number(i) + ".mp3\r\n";
        WriteProgramFile("Corvanel.pls", list);
        StartForm();
        Commands();
    }
    std::vector<std::string> Opens() { return CommandsMatching("input_open"); }
};
}  // namespace

TEST_F(ListeningChoices, TheDefaultsKeepTheListOrderAndTheMenuShowsThem) {
    StartWithTracks(3);
    EXPECT_FALSE(form->Shuffle1->Checked());
    EXPECT_TRUE(form->RepeatList1->Checked());
    EXPECT_FALSE(form->RepeatOff1->Checked());
    EXPECT_FALSE(form->RepeatTrack1->Checked());
    form->PlayTrackAt(2);
    Commands();
    form->GradBtn4->Click();
    // Row 2 is the last of three, and with the list repeating Next wraps to the first track.
    EXPECT_EQ(Opens(), std::vector<std::string>{"input_open /m/1.mp3"});
    // Without continuous play the end of a track leads nowhere.
    InjectPlayerState(3);
    EXPECT_TRUE(Opens().empty());
}

TEST_F(ListeningChoices, EachRepeatModeDecidesWhatFollowsTheEnd) {
    struct Case {
        const char* label;
        // A pointer to the member lets the table name a menu item before there is a window, as
        // each case creates its own.
        TMenuItem* TForm1::*item;
        bool continuous;
        int playing;  // row
        std::vector<std::string> opened;
    };
    for (const Case& c : {
             Case{"list, continuous, last row", &TForm1::RepeatList1, true, 2, {"input_open /m/1.mp3"}},
             Case{"off, continuous, last row", &TForm1::RepeatOff1, true, 2, {}},
             Case{"off, continuous, middle row", &TForm1::RepeatOff1, true, 1, {"input_open /m/3.mp3"}},
             Case{"track, continuous", &TForm1::RepeatTrack1, true, 1, {"input_open /m/2.mp3"}},
             Case{"track, no continuous play", &TForm1::RepeatTrack1, false, 1, {"input_open /m/2.mp3"}},
         }) {
        SCOPED_TRACE(c.label);
        // Clears the settings first, or the mode saved when the previous case closed would be
        // loaded again.
        WriteProgramFile("Corvanel.ini", "");
        StartWithTracks(3);
        if (c.continuous) form->Image39Click(form.get());
        ((*form).*c.item)->Click();
        EXPECT_TRUE(((*form).*c.item)->Checked());
        form->PlayTrackAt(c.playing);
        Commands();
        // Reports the end of the track. From row 1 the same report opens track 3 with repeat off
        // and track 2 again with one track repeating.
        InjectPlayerState(3);
        EXPECT_EQ(Opens(), c.opened);
        CloseForm();
    }
}

TEST_F(ListeningChoices, RepeatOffStopsNextAtTheLastRowAndOneTrackRepeatingLetsNextMoveOn) {
    StartWithTracks(3);
    form->RepeatOff1->Click();
    form->PlayTrackAt(2);
    Commands();
    form->GradBtn4->Click();
    EXPECT_TRUE(Opens().empty());
    form->RepeatTrack1->Click();
    // The refused Next left row 2 as the current one, so this press starts from the last row
    // again. Repeating one track decides only what follows its end, so Next wraps to the first.
    form->GradBtn4->Click();
    EXPECT_EQ(Opens(), std::vector<std::string>{"input_open /m/1.mp3"});
}

TEST_F(ListeningChoices, ShuffledNextVisitsDifferentTracksNotInListOrder) {
    StartWithTracks(12);
    form->Shuffle1->Click();
    EXPECT_TRUE(form->Shuffle1->Checked());
    form->PlayTrackAt(0);
    Commands();
    std::vector<std::string> opened;
    // Eight steps among twelve tracks stay within one round, so any track that comes twice is an
    // error.
    for (int i = 0; i < 8; ++i) {
        form->GradBtn4->Click();
        for (const std::string& open : Opens()) opened.push_back(open);
    }
    ASSERT_EQ(opened.size(), 8U);
    EXPECT_EQ(std::set<std::string>(opened.begin(), opened.end()).size(), 8U);
    // Track 1 was started by hand and counts as already visited.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "input_open /m/1.mp3"), 0);
    std::vector<std::string> listOrder;
    for (int i = 2; i <= 9; ++i) listOrder.push_back("input_open /m/" + std::to_string(i) + ".mp3");
    // Were every order equally likely, these eight could come out in list order about once in 6.6
    // million runs (11 × 10 × ... × 4).
    EXPECT_NE(opened, listOrder);
    // Previous goes back the way it came.
    form->GradBtn5->Click();
    // The eighth track, opened[7], is playing now, so one step back is opened[6].
    EXPECT_EQ(Opens(), std::vector<std::string>{opened[6]});
}

TEST_F(ListeningChoices, TheChoicesAreKeptInTheSettingsFile) {
    StartWithTracks(2);
    form->Shuffle1->Click();
    form->RepeatTrack1->Click();
    CloseForm();
    const QByteArray ini = ReadProgramFile("Corvanel.ini");
    EXPECT_TRUE(ini.contains("[Listening]")) << ini.toStdString();
    // A second window in the same folder can know the choices only from the file the first one
    // wrote at close.
    StartForm();
    EXPECT_TRUE(form->Shuffle1->Checked());
    EXPECT_TRUE(form->RepeatTrack1->Checked());
    EXPECT_FALSE(form->RepeatList1->Checked());
}

TEST_F(ListeningChoices, TheJumpBoxPlaysTheRowTyped) {
    StartWithTracks(12);
    form->JumpToTrack1->Click();
    auto* box = form->findChild<JumpBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    auto* text = box->findChild<QLineEdit*>("JumpText");
    // Among twelve tracks this text fits only track 7, which is row 6 counted from zero. With
    // seventeen tracks it would fit "17.mp3" too.
    QTest::keyClicks(text, "7.mp3");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(Opens(), std::vector<std::string>{"input_open /m/7.mp3"});
    EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "7. 7.mp3");
    EXPECT_EQ(form->ListBox2->ItemIndex(), 6);
}

TEST_F(ListeningChoices, SShufflesRStepsTheRepeatAndJOpensTheJumpBox) {
    StartWithTracks(3);
    // The key goes straight to the window, so the result doesn't depend on which control has the
    // focus.
    QTest::keyClick(form.get(), Qt::Key_S);
    EXPECT_TRUE(form->Shuffle1->Checked());
    QTest::keyClick(form.get(), Qt::Key_S);
    EXPECT_FALSE(form->Shuffle1->Checked());
    // From the list: one track, off, the list again.
    for (TMenuItem* TForm1::*ticked : {&TForm1::RepeatTrack1, &TForm1::RepeatOff1, &TForm1::RepeatList1}) {
        QTest::keyClick(form.get(), Qt::Key_R);
        EXPECT_TRUE(((*form).*ticked)->Checked());
    }
    QTest::keyClick(form.get(), Qt::Key_J);
    auto* box = form->findChild<JumpBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
}
