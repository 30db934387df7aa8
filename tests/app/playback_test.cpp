// The window follows the decoder: states, status texts, colours, position,
// time and stream information, all driven through the fake decoder.
#include <QTest>

#include "controls/slider.h"
#include "form_fixture.h"

namespace {

// Plays the decoder's part: messages are injected into a running window, and its captions,
// colours, pictures, slider and outgoing commands are compared with fixed values. SetUp gives the
// tests a form with three tracks and an emptied command record. Commands() hands over what was
// sent since the last call and clears it, so a test first calls it to drop earlier traffic and
// then checks exactly what one step caused. The checks follow an injected message directly,
// without waiting for the window to catch up.
class Playback : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The list must be on disk before StartForm, because the form reads it while starting.
        // Three rows give the tests a first, a middle and a last track.
        WriteProgramFile("Corvanel.pls", "/m/a.mp3\r\n/m/b.mp3\r\n/m/c.mp3\r\n");
        StartForm();
        // Starting with a saved list already sends commands, among them the open of the first
        // track. They are dropped here so that tests can compare whole command lists.
        Commands();
    }
    // The order is play, pause, stop, next, previous; kActive, kSilver and the literal lists in
    // the tests rely on it.
    std::vector<TColor> TransportColors() const {
        return {form->GradBtn1->FontColor(), form->GradBtn2->FontColor(), form->GradBtn3->FontColor(),
                form->GradBtn4->FontColor(), form->GradBtn5->FontColor()};
    }
    static const std::vector<TColor> kActive;
    static const std::vector<TColor> kSilver;
};

const std::vector<TColor> Playback::kActive = {clLime, clYellow, clRed, clBlue, clBlue};
const std::vector<TColor> Playback::kSilver = {clSilver, clSilver, clSilver, clSilver, clSilver};

}  // namespace

TEST_F(Playback, OpenedInputStartsPlayingAndLightsTheWindow) {
    form->PlayTrackAt(1);
    // Drops the open that PlayTrackAt sent, so that the "play" below can only come from the
    // decoder's answer.
    Commands();
    InjectInputState(0);
    EXPECT_EQ(Commands(), std::vector<std::string>{"play"});
    EXPECT_EQ(form->Label8->Caption(), "  2/3");
    EXPECT_EQ(TransportColors(), kActive);
    EXPECT_EQ(form->Files->FontColor(), clWhite);
    EXPECT_EQ(form->ListBox2->FontColor(), clGray);
    EXPECT_EQ(form->Label9->Caption(), "Corvanel Playing...");
}

TEST_F(Playback, FailedOpenGreysThePlaylistAndChangesNothingElse) {
    const QString counter = form->Label8->Caption();
    const auto colors = TransportColors();
    // Any state other than 0 counts as a failure here, negative ones included.
    for (int state : {1, 2, -1}) {
        InjectInputState(state);
        EXPECT_EQ(form->ListBox2->FontColor(), clSilver);
        EXPECT_EQ(form->Label9->Caption(), "Is not stream music uploaded");
        EXPECT_EQ(form->Label8->Caption(), counter);
        EXPECT_EQ(TransportColors(), colors);
    }
    // Continuous play is off after this start, so a failed open does not go on to another row.
    EXPECT_TRUE(Commands().empty());
    // A good entry afterwards lights everything again.
    InjectInputState(0);
    EXPECT_EQ(form->ListBox2->FontColor(), clGray);
    EXPECT_EQ(form->Label9->Caption(), "Corvanel Playing...");
}

TEST_F(Playback, RadioWithAnEmptyPlaylistCountsZero) {
    // The form from SetUp has to go first: the list is read only at the start, so the empty file
    // needs a new form to be seen.
    form.reset();
    WriteProgramFile("Corvanel.pls", "");
    StartForm();
    InjectInputState(0);
    EXPECT_EQ(form->Label8->Caption(), "  0/0");
}

TEST_F(Playback, PlayerStatesTable) {
    struct Row {
        int state;
        // A pointer to member lets the table name an image before any form exists; it is joined to
        // the current form in the loop.
        TImage* TForm1::*indicator;
        const char* status;
        const char* hint;
    };
    const Row rows[] = {
        {0, &TForm1::Image35, "Corvanel Stopped", "Corvanel Stopped"},
        {1, &TForm1::Image33, "Corvanel Playing...", "Corvanel Playing"},
        {2, &TForm1::Image34, "Corvanel Paused", "Corvanel Paused"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        InjectPlayerState(r.state);
        EXPECT_EQ(form->Image32->Picture().Bitmap(), ((*form).*r.indicator)->Picture().Bitmap());
        // Two empty pictures would compare equal above, so the shown one must also hold something.
        EXPECT_FALSE(form->Image32->Picture().Empty());
        EXPECT_EQ(form->Label9->Caption(), r.status);
        EXPECT_EQ(form->RxTrayIcon1->Hint(), r.hint);
    }
}

TEST_F(Playback, StopGreysTheButtonsAndRewinds) {
    InjectPlayerState(1);
    Commands();
    InjectPlayerState(0);
    EXPECT_EQ(TransportColors(), kSilver);
    // The seek is an offset and a range: 0 of 1 is the start, whatever the length of the track.
    EXPECT_EQ(Commands(), std::vector<std::string>{"input_seek 0 1"});
    // In the video view the buttons keep their active colours.
    form->Label17Click(form.get());
    InjectPlayerState(1);
    InjectPlayerState(0);
    EXPECT_EQ(TransportColors(), kActive);
}

TEST_F(Playback, PauseWhitensPlayAndStopOnly) {
    InjectPlayerState(1);
    InjectPlayerState(2);
    // Only the first and third entries differ from kActive; pause keeps its yellow, and next and
    // previous stay blue.
    EXPECT_EQ(TransportColors(), (std::vector<TColor>{clWhite, clYellow, clWhite, clBlue, clBlue}));
    InjectPlayerState(1);
    EXPECT_EQ(TransportColors(), kActive);
}

TEST_F(Playback, UnknownPlayerStateIsIgnored) {
    InjectPlayerState(1);
    InjectPlayerState(9);
    EXPECT_EQ(form->Label9->Caption(), "Corvanel Playing...");
    // Nothing was sent for state 1 either, as SetUp emptied the record and this is the first look
    // at it since.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Playback, EndOfLastTrackWrapsToTheFirstWhenContinuous) {
    form->Image39Click(form.get());  // continuous play on
    ASSERT_EQ(form->Image39->Tag(), 1);
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_continuous_play 1"});
    // Row 2 is the last of three, so the next row wraps to 0.
    form->PlayTrackAt(2);
    Commands();
    const QString title = form->SongName->Caption();
    InjectPlayerState(3);
    // The order matters: the open of the next track goes out before the rewind that every end of
    // track sends.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"input_open /m/a.mp3", "input_seek 0 1"}));
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
    // The end is told while the last track still sounds: the title waits
    // until the decoder says the next one is heard.
    EXPECT_EQ(form->SongName->Caption(), title);
    for (const int state : {XA_INPUT_OPEN, XA_INPUT_FAILED}) {
        // The old title is put back on each pass; otherwise the second state would pass on what
        // the first one had set.
        form->SongName->SetCaption(title);
        xa_message m{};
        m.type = XA_MSG_NEXT_INPUT;
        m.u.state = state;
        Inject(m);
        EXPECT_EQ(form->SongName->Caption(), "Corvanel v1.0 (Vezodidi) - 1. a.mp3") << state;
    }
    form->Image39Click(form.get());
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_continuous_play 0"});
}

// The selection and the title stay on row index 1, which is shown as number 2, because rows are
// numbered from 1.
TEST_F(Playback, EndOfTrackStaysRewoundWhenNotContinuous) {
    form->PlayTrackAt(1);
    Commands();
    InjectPlayerState(3);
    EXPECT_EQ(Commands(), std::vector<std::string>{"input_seek 0 1"});
    EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
    EXPECT_EQ(form->SongName->Caption(), "Corvanel v1.0 (Vezodidi) - 2. b.mp3");
}

TEST_F(Playback, EndOfStreamWithNoRowKeepsTheTitle) {
    // With no current track there is no name to build a title from, so the old one must survive
    // while the rewind is still sent.
    form->TrackPaths.SetCurrent(-1);
    const QString title = form->SongName->Caption();
    InjectPlayerState(3);
    EXPECT_EQ(form->SongName->Caption(), title);
    EXPECT_EQ(Commands(), std::vector<std::string>{"input_seek 0 1"});
}

TEST_F(Playback, TransportButtonsSendTheirCommandsOnly) {
    const QString status = form->Label9->Caption();
    form->GradBtn1->Click();
    form->GradBtn2->Click();
    form->GradBtn3->Click();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"play", "pause", "stop"}));
    // The buttons only ask. The status text changes when the decoder reports its new state, so it
    // must be the same here.
    EXPECT_EQ(form->Label9->Caption(), status);
}

TEST_F(Playback, DurationAndTimecodeTexts) {
    // 3725 is 1 × 3600 + 2 × 60 + 5. Hours are not cut to two digits or wrapped at a day. The
    // largest value is 1193046 × 3600 + 28 × 60 + 15 and would turn negative in a signed 32-bit
    // number.
    const std::pair<uint32_t, const char*> durations[] = {
        {3725, "01:02:05"}, {0, "00:00:00"}, {360000, "100:00:00"}, {59, "00:00:59"}, {4294967295u, "1193046:28:15"}};
    for (const auto& [seconds, text] : durations) {
        xa_message m{};
        m.type = XA_MSG_STREAM_DURATION;
        m.u.duration = seconds;
        Inject(m);
        EXPECT_EQ(form->DurationText->Caption(), text) << seconds;
    }
    xa_message t{};
    t.type = XA_MSG_INPUT_TIMECODE;
    // The last field is not shown and does not round the seconds up: 7 with 99 stays 07.
    t.u.timecode = {0, 4, 7, 99};
    Inject(t);
    EXPECT_EQ(form->TimecodeText->Caption(), "00:04:07");
}

TEST_F(Playback, TheTimeShownNeverPassesTheLengthShown) {
    struct Case {
        uint32_t length;  // 0: none told, as for a station
        uint8_t hours, minutes, seconds;
        const char* shown;
    };
    // A time above the length is replaced by the length: 23 seconds of 8 show 00:00:08, and
    // 1:02:06 is one second past 3725 and shows 01:02:05. A length of 0 sets no limit, so 23 stays
    // 23.
    const Case cases[] = {{8, 0, 0, 7, "00:00:07"},
                          {8, 0, 0, 8, "00:00:08"},
                          {8, 0, 0, 23, "00:00:08"},
                          {3725, 1, 2, 6, "01:02:05"},
                          {0, 0, 0, 23, "00:00:23"}};
    for (const Case& c : cases) {
        xa_message length{};
        length.type = XA_MSG_STREAM_DURATION;
        length.u.duration = c.length;
        Inject(length);
        xa_message t{};
        t.type = XA_MSG_INPUT_TIMECODE;
        t.u.timecode = {c.hours, c.minutes, c.seconds, 50};
        Inject(t);
        EXPECT_EQ(form->TimecodeText->Caption(), c.shown) << c.length << " " << int(c.seconds);
    }
}

TEST_F(Playback, PositionScalesOntoTheBar) {
    // The bar runs from 0 to 400 and the position is offset × 400 / range: 1 of 3 gives 133. A
    // range of 0 gives 0 instead of a division, and 500 of 400 is held at 400. With 4000000000 the
    // product no longer fits 32 bits, so it has to be formed in a wider type.
    const std::tuple<uint32_t, uint32_t, int> cases[] = {
        {100, 400, 100}, {50, 100, 200}, {7, 0, 0}, {500, 400, 400}, {4000000000u, 4000000000u, 400}, {1, 3, 133}};
    for (const auto& [offset, range, pos] : cases) {
        xa_message m{};
        m.type = XA_MSG_INPUT_POSITION;
        m.u.position = {offset, range};
        Inject(m);
        EXPECT_EQ(form->SeekSlider->Position(), pos) << offset << "/" << range;
    }
}

TEST_F(Playback, DraggingTheSeekThumbSeeksOnceOnRelease) {
    // Position 200 puts the thumb's left edge at 118.
    ASSERT_EQ(form->SeekSlider->Position(), 200);
    QWidget* bar = form->SeekSlider;
    // The press lands 5 pixels inside the thumb, and the drag keeps that distance. Moving to 182
    // puts the left edge at 177; since 118 stands for 200, 177 stands for 300.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(123, 8));
    EXPECT_TRUE(form->SliderDragging);
    QTest::mouseMove(bar, QPoint(182, 8));
    // Positions from the decoder do not move the held bar; time still runs.
    xa_message pos{};
    pos.type = XA_MSG_INPUT_POSITION;
    pos.u.position = {10, 400};
    Inject(pos);
    xa_message t{};
    t.type = XA_MSG_INPUT_TIMECODE;
    t.u.timecode = {0, 0, 9, 0};
    Inject(t);
    EXPECT_EQ(form->SeekSlider->Position(), 300);
    EXPECT_EQ(form->TimecodeText->Caption(), "00:00:09");
    EXPECT_TRUE(Commands().empty());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(182, 8));
    EXPECT_FALSE(form->SliderDragging);
    // One seek for the whole drag, sent at the release with the bar's own range of 400.
    EXPECT_EQ(Commands(), std::vector<std::string>{"input_seek 300 400"});
}

TEST_F(Playback, PressWithoutMoveOrBesideTheThumbSendsNoSeek) {
    QWidget* bar = form->SeekSlider;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(123, 8));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(123, 8));
    // At 20 the press is well left of the thumb. It still counts as holding the bar, which sets
    // SliderDragging, but the move after it must not shift the position.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(20, 8));
    EXPECT_TRUE(form->SliderDragging);
    QTest::mouseMove(bar, QPoint(90, 8));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(90, 8));
    EXPECT_FALSE(form->SliderDragging);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(form->SeekSlider->Position(), 200);
}

TEST_F(Playback, HoldingTheVolumeBarFreezesTheSeekBar) {
    // The right button is enough to hold the bar. The same message is injected during and after
    // the hold: first the bar stays at 200, then 1 of 4 moves it to 100.
    QTest::mousePress(form->VolumeSlider, Qt::RightButton, {}, QPoint(3, 8));
    xa_message pos{};
    pos.type = XA_MSG_INPUT_POSITION;
    pos.u.position = {1, 4};
    Inject(pos);
    EXPECT_EQ(form->SeekSlider->Position(), 200);
    QTest::mouseRelease(form->VolumeSlider, Qt::RightButton, {}, QPoint(3, 8));
    Inject(pos);
    EXPECT_EQ(form->SeekSlider->Position(), 100);
}

TEST_F(Playback, StreamParametersAndProperties) {
    xa_message p{};
    p.type = XA_MSG_STREAM_PARAMETERS;
    // The fields come as sample rate, bit rate, channels, while the text puts channels before the
    // bit rate. A bit rate of -1 is printed as it is.
    p.u.parameters = {22050, 64, 1};
    Inject(p);
    EXPECT_EQ(form->StreamParametersText->Caption(), "22050 Hz, 1 Ch, 64 kbps");
    p.u.parameters = {44100, -1, 2};
    Inject(p);
    EXPECT_EQ(form->StreamParametersText->Caption(), "44100 Hz, 2 Ch, -1 kbps");

    // The middle entry has a type other than 0 and no text. It must be skipped without its null
    // value being read, so three properties give two rows.
    const xa_property props[] = {{"Title", 0, "Song"}, {"Binary", 1, nullptr}, {"Artist", 0, "Band"}};
    xa_message m{};
    m.type = XA_MSG_STREAM_PROPERTIES;
    m.u.properties = {3, props};
    Inject(m);
    ASSERT_EQ(form->TextListBox1->Count(), 2);
    EXPECT_EQ(form->TextListBox1->Items().Text(0), "Title: Song");
    EXPECT_EQ(form->TextListBox1->Items().Text(1), "Artist: Band");
    // A count of 0 comes with a null array; it clears the rows of the stream before.
    m.u.properties = {0, nullptr};
    Inject(m);
    EXPECT_EQ(form->TextListBox1->Count(), 0);
}

TEST_F(Playback, ProgressCodesTable) {
    struct Row {
        int code;
        const char* text;
        TImage* TForm1::*indicator;  // null: unchanged
    };
    // Codes 16 to 23 have texts of their own. 5 and 24 lie outside on either side, show their
    // number and leave the picture alone.
    const Row rows[] = {
        {16, "Connecting...", &TForm1::Image38}, {17, "Connected", nullptr},
        {18, "Sending request...", nullptr},     {19, "Buffer underflow !", &TForm1::Image37},
        {20, "Buffer Ok", &TForm1::Image36},     {21, "Prebuffer full", &TForm1::Image36},
        {22, "Buffer full", &TForm1::Image33},   {23, "End of stream", nullptr},
        {5, "Unknown code: 5", nullptr},         {24, "Unknown code: 24", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        // A distinct look first, so that "unchanged" can be seen.
        form->Image32->AssignPicture(form->Image34->Picture());
        // Hidden before each row so that its return can be tied to code 22, the only one that
        // shows it again.
        form->StreamParametersText->Hide();
        xa_message m{};
        m.type = XA_MSG_PROGRESS;
        m.u.progress = {1, uint8_t(r.code), 0, "ignored"};
        Inject(m);
        EXPECT_EQ(form->Label1->Caption(), r.text);
        TImage* expected = r.indicator ? ((*form).*r.indicator) : form->Image34;
        EXPECT_EQ(form->Image32->Picture().Bitmap(), expected->Picture().Bitmap());
        EXPECT_EQ(form->StreamParametersText->Visible(), r.code == 22);
    }
}

TEST_F(Playback, MissingOutputDeviceIsShownNotPlayed) {
    // The decoder reports the stop first, then why.
    InjectPlayerState(0);
    xa_message m{};
    m.type = XA_MSG_OUTPUT_ERROR;
    m.u.text = "No audio output device: no driver";
    Inject(m);
    // The error replaces the status text but keeps the stopped picture, and the decoder's own
    // reason goes to the tray hint.
    EXPECT_EQ(form->Image32->Picture().Bitmap(), form->Image35->Picture().Bitmap());
    EXPECT_EQ(form->Label9->Caption(), "No sound output");
    EXPECT_EQ(form->RxTrayIcon1->Hint(), "No audio output device: no driver");
}
