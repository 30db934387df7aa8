// The mute button of the control panel and the tray menu's Mute item: two
// switches that do not know of each other.
#include <QTest>

#include "sound_form.h"

namespace {

// Starts in the control view and compares the mute button, Image8, with its two stock pictures.
class Mute : public SoundForm {
protected:
    void SetUp() override {
        SoundForm::SetUp();
        StartInControlView();
        // Were the two pictures equal, Looks would be true for both and prove nothing.
        ASSERT_NE(form->Image9->Picture().Bitmap(), form->Image10->Picture().Bitmap());
    }
    bool Looks(TImage* stock) const { return form->Image8->Picture().Bitmap() == stock->Picture().Bitmap(); }
};

}  // namespace

TEST_F(Mute, ButtonMutesAndUnmutesInTurn) {
    // The tag decides what the next press does: 1 mutes and 0 unmutes.
    ASSERT_EQ(form->Image8->Tag(), 1);
    ASSERT_EQ(form->Image8->Hint(), "Mute");
    // The second round shows that a mute and an unmute lead back to the starting state.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::mousePress(form->Image8, Qt::LeftButton, {}, QPoint(5, 5));
        // The press acts; the click that follows flips the switch.
        EXPECT_EQ(Commands(), std::vector<std::string>{"output_mute"});
        EXPECT_TRUE(Looks(form->Image9));
        EXPECT_EQ(form->Image8->Hint(), "Mute on");
        // Still 1 while the button is held, since the tag changes with the click on release.
        EXPECT_EQ(form->Image8->Tag(), 1);
        QTest::mouseRelease(form->Image8, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(form->Image8->Tag(), 0);

        QTest::mouseClick(form->Image8, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(Commands(), std::vector<std::string>{"output_unmute"});
        EXPECT_TRUE(Looks(form->Image10));
        EXPECT_EQ(form->Image8->Hint(), "Mute off");
        EXPECT_EQ(form->Image8->Tag(), 1);
    }
}

TEST_F(Mute, PressReleasedOutsideActsWithoutFlipping) {
    QTest::mousePress(form->Image8, Qt::LeftButton, {}, QPoint(5, 5));
    // At x = 40 the pointer has left the button, so no click follows and the tag keeps its value
    // although the sound is already muted.
    QTest::mouseRelease(form->Image8, Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(Commands(), std::vector<std::string>{"output_mute"});
    EXPECT_EQ(form->Image8->Tag(), 1);
    // So the next press mutes again.
    QTest::mouseClick(form->Image8, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Commands(), std::vector<std::string>{"output_mute"});
    EXPECT_EQ(form->Image8->Tag(), 0);
}

TEST_F(Mute, ButtonWithAnUnknownTagDoesNothingOnPress) {
    // Neither 0 nor 1, so the press finds no action to take.
    form->Image8->SetTag(5);
    const QImage look = form->Image8->Picture().Bitmap();
    QTest::mousePress(form->Image8, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(form->Image8->Picture().Bitmap(), look);
    EXPECT_EQ(form->Image8->Hint(), "Mute");
    QTest::mouseRelease(form->Image8, Qt::LeftButton, {}, QPoint(5, 5));
    // The click still runs and turns 5 into 0, so the next press would unmute.
    EXPECT_EQ(form->Image8->Tag(), 0);
}

TEST_F(Mute, TrayItemMutesThenUnmutesAndGivesUpTheDefaultMark) {
    ASSERT_EQ(form->Mute->Caption(), "Mute");
    // At the start another item of the tray menu holds the default mark; muting moves it to Mute.
    ASSERT_TRUE(form->Corvanelv151->Default());
    form->Mute->Click();
    EXPECT_EQ(Commands(), std::vector<std::string>{"output_mute"});
    EXPECT_EQ(form->Mute->Caption(), "Mute On");
    EXPECT_TRUE(form->Mute->Default());
    EXPECT_FALSE(form->Corvanelv151->Default());

    form->Mute->Click();
    EXPECT_EQ(Commands(), std::vector<std::string>{"output_unmute"});
    EXPECT_EQ(form->Mute->Caption(), "Mute");
    // Unmuting clears the mark without handing it back, so no item is the default afterwards.
    for (TMenuItem* item : form->RxPopupMenu4->Items()) EXPECT_FALSE(item->Default()) << item->Caption().toStdString();
}

TEST_F(Mute, TheTwoSwitchesDoNotKnowOfEachOther) {
    QTest::mouseClick(form->Image8, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Commands(), std::vector<std::string>{"output_mute"});
    // Already muted by the button, the tray item still mutes.
    form->Mute->Click();
    // The tray item goes by its own caption and not by the button's tag, hence a second mute
    // command.
    EXPECT_EQ(Commands(), std::vector<std::string>{"output_mute"});
    EXPECT_EQ(form->Mute->Caption(), "Mute On");
    // Each unmutes on its own next use.
    QTest::mouseClick(form->Image8, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Commands(), std::vector<std::string>{"output_unmute"});
    EXPECT_EQ(form->Mute->Caption(), "Mute On");
    form->Mute->Click();
    EXPECT_EQ(Commands(), std::vector<std::string>{"output_unmute"});
    // Two clicks brought the tag back to 1, and the tray item's clicks did not alter it.
    EXPECT_EQ(form->Image8->Tag(), 1);
}
