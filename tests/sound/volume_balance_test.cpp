// Master volume, wave level and balance through the window: what reaches
// the decoder, the readouts, and how the controls follow the decoder's
// reports.
#include <QTest>

#include "controls/slider.h"
#include "widgets/rx_slider.h"
#include "sound_form.h"

namespace {

// Plays the decoder's side for the tests: it injects volume messages as if the decoder had sent
// them, and works out where the volume bar's thumb lies so that drags can start on it.
class Levels : public SoundForm {
protected:
    void SetUp() override {
        SoundForm::SetUp();
        StartInControlView();
    }
    // The message carries master, wave, balance, while the set_output_volume commands checked
    // below list balance, wave, master. The two orders are reversed, so a value must not be copied
    // across by position.
    static void ReportVolume(uint8_t master, uint8_t pcm, uint8_t balance) {
        xa_message m{};
        m.type = XA_MSG_OUTPUT_VOLUME;
        m.u.volume = {master, pcm, balance};
        Inject(m);
    }
    static void Report(xa_message_type type, uint8_t level) {
        xa_message m{};
        m.type = type;
        // All three fields get the level, so a report that was wrongly acted on would show
        // whichever field the form read.
        m.u.volume = {level, level, level};
        Inject(m);
    }
    // The left edge of the volume bar's thumb at the bar's position.
    int ThumbLeft() const {
        const TSlider* bar = form->VolumeSlider;
        const int travel = bar->Track().Width() - bar->ThumbNormal().Width();
        // Multiplying before dividing keeps the whole-number result from collapsing to 0: with a
        // travel of 90 and position 50 of 100, 4500 / 100 gives 45.
        return travel * bar->Position() / bar->Maximum();
    }
    int Travel() const { return form->VolumeSlider->Track().Width() - form->VolumeSlider->ThumbNormal().Width(); }
};

}  // namespace

TEST_F(Levels, BalanceButtonsStepByFiveAndStopAtTheEnds) {
    struct Case {
        int start;
        TImage* TForm1::*button;
        int value;
        const char* readout;
    };
    // The readout is the slider's value minus 50. From 3 a step of five would reach -2 and is held
    // at 0, read as -50; from 98 it would reach 103 and is held at 100, read as 50.
    const Case cases[] = {
        {50, &TForm1::Image11, 45, "Balance: -5"},
        {50, &TForm1::Image12, 55, "Balance: 5"},
        {3, &TForm1::Image11, 0, "Balance: -50"},
        {98, &TForm1::Image12, 100, "Balance: 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        form->BalanceTrackBar->SetValue(c.start);
        // Commands() hands over what has been sent since its last call, so this dropped result
        // clears whatever SetValue caused and leaves just the click's command for the check below.
        Commands();
        QTest::mouseClick((*form).*c.button, Qt::LeftButton);
        EXPECT_EQ(form->BalanceTrackBar->Value(), c.value);
        EXPECT_EQ(Commands(), std::vector<std::string>{"set_output_volume " + std::to_string(c.value) + " -1 -1"});
        EXPECT_EQ(form->Label20->Caption(), c.readout);
        // At the end a further click changes nothing and sends nothing.
        if (c.value == 0 || c.value == 100) {
            // A planted text shows whether the click writes the readout at all; rewriting the same
            // "Balance: 50" would otherwise go unnoticed.
            form->Label20->SetCaption("unchanged");
            QTest::mouseClick((*form).*c.button, Qt::LeftButton);
            EXPECT_EQ(form->BalanceTrackBar->Value(), c.value);
            EXPECT_TRUE(Commands().empty());
            EXPECT_EQ(form->Label20->Caption(), "unchanged");
        }
    }
}

TEST_F(Levels, BalanceButtonsLookPressedNormalAndHot) {
    struct Case {
        TImage* TForm1::*button;
        TImage* TForm1::*pressed;
        TImage* TForm1::*normal;
        TImage* TForm1::*hot;
    };
    const Case cases[] = {{&TForm1::Image11, &TForm1::Image19, &TForm1::Image21, &TForm1::Image23},
                          {&TForm1::Image12, &TForm1::Image20, &TForm1::Image22, &TForm1::Image24}};
    for (const Case& c : cases) {
        TImage* button = (*form).*c.button;
        const QImage pressed = ((*form).*c.pressed)->Picture().Bitmap();
        const QImage normal = ((*form).*c.normal)->Picture().Bitmap();
        const QImage hot = ((*form).*c.hot)->Picture().Bitmap();
        // If two of the pictures were equal, the comparisons below could pass in the wrong state.
        ASSERT_TRUE(pressed != normal && normal != hot && hot != pressed);
        QTest::mouseMove(button, QPoint(4, 4));
        EXPECT_EQ(button->Picture().Bitmap(), hot);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(button->Picture().Bitmap(), pressed);
        // The pointer is still over the button at the release, yet the normal picture is expected,
        // not the hot one.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(button->Picture().Bitmap(), normal);
    }
}

TEST_F(Levels, BalanceSliderHintAndReleaseReadout) {
    form->BalanceTrackBar->SetValue(20);
    EXPECT_EQ(form->Label20->Caption(), "Balance: -30");
    QTest::mouseMove(form->BalanceTrackBar, QPoint(2, 2));
    EXPECT_EQ(form->BalanceTrackBar->Hint(), "Balance: -30");
    // The release puts the master level back in the readout, whatever balance the click itself
    // left behind. 70 is the level of a start without a saved one.
    QTest::mouseClick(form->BalanceTrackBar, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(form->Label20->Caption(), "Volume: 70%");
}

TEST_F(Levels, MasterReportMovesTheBarOnly) {
    ASSERT_EQ(form->Label20->Caption(), "Volume: 70%");
    ASSERT_EQ(form->Gauge2->Progress(), 70);
    // The wave level and balance are sent back as they stand, so the master level is the one value
    // that differs. The bar follows it, while the gauge and readout keep 70.
    ReportVolume(40, uint8_t(form->PcmTrackBar->Value()), uint8_t(form->BalanceTrackBar->Value()));
    EXPECT_EQ(form->VolumeSlider->Position(), 40);
    EXPECT_EQ(form->Gauge2->Progress(), 70);
    EXPECT_EQ(form->Label20->Caption(), "Volume: 70%");
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Levels, ReportsMoveTheSlidersAndShowTheirTextsWithoutSendingBack) {
    // Three different levels, each unlike the one before, so that a mix-up between the sliders
    // would show.
    ReportVolume(30, 70, 20);
    EXPECT_EQ(form->VolumeSlider->Position(), 30);
    EXPECT_EQ(form->PcmTrackBar->Value(), 70);
    EXPECT_EQ(form->BalanceTrackBar->Value(), 20);
    EXPECT_EQ(form->Label7->Caption(), "70%");
    EXPECT_EQ(form->Label20->Caption(), "Balance: -30");
    EXPECT_TRUE(Commands().empty());

    Report(XA_MSG_OUTPUT_BALANCE, 64);
    EXPECT_EQ(form->BalanceTrackBar->Value(), 64);
    EXPECT_EQ(form->Label20->Caption(), "Balance: 14");
    // The separate level reports are ignored.
    Report(XA_MSG_OUTPUT_PCM_LEVEL, 5);
    // 5 differs from both 70 and 30, so a slider that followed either report would fail the checks
    // below.
    Report(XA_MSG_OUTPUT_MASTER_LEVEL, 5);
    EXPECT_EQ(form->PcmTrackBar->Value(), 70);
    EXPECT_EQ(form->VolumeSlider->Position(), 30);
    EXPECT_TRUE(Commands().empty());

    // The user's own changes are still sent.
    QTest::keyClick(form->BalanceTrackBar, Qt::Key_Left);
    // The key steps by ten from the reported 64, which gives 54: a report becomes the starting
    // point of the user's next change.
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_output_volume 54 -1 -1"});
}

TEST_F(Levels, LateAnswersToQuickChangesEndAtTheLastChange) {
    // Two steps before the decoder has answered the first one.
    QTest::mouseClick(form->Image12, Qt::LeftButton);
    QTest::mouseClick(form->Image12, Qt::LeftButton);
    // The second click counts on from the slider's own 55, not from an answer of the decoder, so
    // two clicks from 50 ask for 55 and then 60.
    ASSERT_EQ(Commands(), (std::vector<std::string>{"set_output_volume 55 -1 -1", "set_output_volume 60 -1 -1"}));
    const uint8_t pcm = uint8_t(form->PcmTrackBar->Value());
    // The answers arrive late and in order: the first one moves the slider
    // back for a moment, but nothing goes back to the decoder, which keeps
    // the last level.
    ReportVolume(1, pcm, 55);
    EXPECT_EQ(form->BalanceTrackBar->Value(), 55);
    ReportVolume(1, pcm, 60);
    EXPECT_EQ(form->BalanceTrackBar->Value(), 60);
    // The reports also carry a master level of 1, but the readout stays with the balance: 60 - 50
    // = 10.
    EXPECT_EQ(form->Label20->Caption(), "Balance: 10");
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Levels, WaveSliderStepsSendTheWaveLevel) {
    form->PcmTrackBar->SetValue(50);
    Commands();
    QTest::keyClick(form->PcmTrackBar, Qt::Key_Up);
    // One key step is ten here, 50 to 60, and the -1 in the other two places leaves balance and
    // master out of the command.
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_output_volume -1 60 -1"});
    EXPECT_EQ(form->Label7->Caption(), "60%");
}

TEST_F(Levels, SavedLevelsAtStart) {
    struct Case {
        const char* ini;
        std::vector<std::string> sent;
        const char* wave;
        const char* readout;
        int gauge;
    };
    // Each case gives the saved file, the commands expected in order, and what the window then
    // shows. A wave level of 0 reads "00%", with two digits.
    const Case cases[] = {
        {"[Control]\r\nVolM=0\r\nVol=77\r\n", {"set_output_volume -1 -1 77"}, "00%", "Volume: 77%", 77},
        // A first start: levels a new user hears.
        {"", {"set_output_volume -1 100 -1", "set_output_volume -1 -1 70"}, "100%", "Volume: 70%", 70},
        {"[Control]\r\nVolM=35\r\nVol=0\r\n",
         {"set_output_volume -1 35 -1", "set_output_volume -1 -1 0"},
         "35%",
         "Volume: 0%",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // SetUp has already started a form. It has to go before the record and the settings are
        // cleared, so that nothing it does while closing can end up in the next case.
        form.reset();
        fake_xa_reset();
        QFile::remove(QFile::decodeName(ProgramPath("Corvanel.ini")));
        // An empty text writes no file at all, which is what makes that case a first start.
        if (*c.ini) WriteProgramFile("Corvanel.ini", c.ini);
        StartForm();
        // A wave level of 0 is not sent; the saved master level always is,
        // after it, so that the decoder's reports bring back the saved level.
        // The balance is not sent.
        EXPECT_EQ(CommandsMatching("set_output_volume"), c.sent);
        EXPECT_EQ(form->Label7->Caption(), c.wave);
        EXPECT_EQ(form->Label20->Caption(), c.readout);
        EXPECT_EQ(form->Gauge2->Progress(), c.gauge);
        EXPECT_EQ(form->BalanceTrackBar->Value(), 50);
    }
}

TEST_F(Levels, VolumeBarSendsOnlyAtTheRelease) {
    form.reset();
    StartInControlView("[Control]\r\nVol=50\r\n");
    QWidget* bar = form->VolumeSlider;
    // Three pixels inside the thumb's left edge, so that the press picks up the thumb and not the
    // track beside it.
    const int grab = ThumbLeft() + 3;
    const int step = Travel() * 3 / 10;  // 30 positions
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(grab, 8));
    EXPECT_TRUE(form->SliderDragging);
    QTest::mouseMove(bar, QPoint(grab + step / 2, 8));
    QTest::mouseMove(bar, QPoint(grab + step, 8));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(form->Label20->Caption(), "Volume: 50%");
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(grab + step, 8));
    // Pixels and positions do not map one to one, and the step was rounded down, so the bar may
    // end a little short of 50 + 30 = 80. The checks allow 71 to 80 and then hold the command,
    // gauge and readout to the position actually reached.
    const int pos = form->VolumeSlider->Position();
    EXPECT_GT(pos, 70);
    EXPECT_LE(pos, 80);
    EXPECT_FALSE(form->SliderDragging);
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_output_volume -1 -1 " + std::to_string(pos)});
    EXPECT_EQ(form->Gauge2->Progress(), pos);
    EXPECT_EQ(form->Label20->Caption(), QString("Volume: %1%").arg(pos));
}

TEST_F(Levels, VolumeBarReleasedWhereItWasPickedUpSendsNothing) {
    form.reset();
    StartInControlView("[Control]\r\nVol=50\r\n");
    // A text that no volume change would write, so a release that refreshed the readout would be
    // caught.
    form->Label20->SetCaption("Balance: 3");
    QWidget* bar = form->VolumeSlider;
    const int grab = ThumbLeft() + 3;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(grab, 8));
    // The thumb really leaves its place and returns, so what counts is the position at the release
    // compared with the one at the press, not whether the bar moved in between.
    QTest::mouseMove(bar, QPoint(grab + Travel() / 3, 8));
    QTest::mouseMove(bar, QPoint(grab, 8));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(grab, 8));
    EXPECT_EQ(form->VolumeSlider->Position(), 50);
    EXPECT_FALSE(form->SliderDragging);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(form->Label20->Caption(), "Balance: 3");
    EXPECT_EQ(form->Gauge2->Progress(), 50);
}
