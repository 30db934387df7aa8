// The window worked from the keyboard: each key runs its button's handler,
// and the focused control keeps the keys it uses itself.
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "controls/slider.h"
#include "form_fixture.h"
#include "widgets/rx_slider.h"

namespace {

// Drives a window holding three tracks with real key events and judges each key by the commands
// the fake decoder logs. SetUp opens the playlist view, gives the window itself the focus and
// empties the log. Press then sends a key to whatever has the focus and delivers the posted
// events, and Commands takes the log and clears it. A test therefore calls Commands just before a
// key, so that what it reads afterwards comes from that key alone. Report and the injected states
// stand for what the decoder would say.
class Keyboard : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        WriteProgramFile("Corvanel.pls", "/music/one.mp3\r\n/music/two.mp3\r\n/music/three.mp3\r\n");
        StartForm();
        form->Label6Click(form->Label6);
        // Qt reports a focus widget only in the active window, so this has to come before the
        // focus is set and used.
        QApplication::setActiveWindow(form.get());
        form->setFocus();
        Deliver();
        Commands();
    }
    // Sends a real key press and release to whatever has the focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Looked up at each press because a test may have moved the focus. The window gets the key
        // when no control has it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, key, modifiers);
        Deliver();
    }
    // Sends the length first and the position second, both in seconds. The position is split for
    // the timecode, so 98 becomes 1 minute 38. The first field stays 0, which limits elapsed to
    // less than an hour.
    void Report(uint32_t seconds, int elapsed) {
        xa_message d{};
        d.type = XA_MSG_STREAM_DURATION;
        d.u.duration = seconds;
        Inject(d);
        xa_message t{};
        t.type = XA_MSG_INPUT_TIMECODE;
        t.u.timecode = {0, uint8_t(elapsed / 60), uint8_t(elapsed % 60), 0};
        Inject(t);
    }
};

// The handler called directly gives the reference. The window then goes back to row 0 and the key
// has to produce the same commands and end on the expected row.
TEST_F(Keyboard, TransportKeysRunTheButtonsHandlers) {
    struct Case {
        Qt::Key key;
        void (TForm1::*button)(TObject*);
        int rowAfter;
    };
    // From row 0 of three, Z steps back and wraps to row 2, B moves on to row 1, and the other
    // three stay on the row.
    const Case cases[] = {
        {Qt::Key_Z, &TForm1::GradBtn5Click, 2}, {Qt::Key_X, &TForm1::GradBtn1Click, 0},
        {Qt::Key_C, &TForm1::GradBtn2Click, 0}, {Qt::Key_V, &TForm1::GradBtn3Click, 0},
        {Qt::Key_B, &TForm1::GradBtn4Click, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        form->PlayTrackAt(0);
        Commands();
        (form.get()->*c.button)(form.get());
        const std::vector<std::string> byClick = Commands();
        // Without this, a handler that sends nothing would match a key that does nothing.
        ASSERT_FALSE(byClick.empty());
        form->PlayTrackAt(0);
        Commands();
        Press(c.key);
        EXPECT_EQ(Commands(), byClick);
        EXPECT_EQ(form->ListBox2->ItemIndex(), c.rowAfter);
    }
}

TEST_F(Keyboard, SpacePlaysOrPausesAsTheIndicatorShows) {
    struct Case {
        int state;
        const char* command;
    };
    // State 1 calls for pause and the others for play. Coming back to 1 at the end shows that the
    // key follows the last report and does not simply alternate.
    for (const Case& c : {Case{1, "pause"}, Case{2, "play"}, Case{0, "play"}, Case{1, "pause"}}) {
        SCOPED_TRACE(c.state);
        InjectPlayerState(c.state);
        Commands();
        Press(Qt::Key_Space);
        EXPECT_EQ(Commands(), std::vector<std::string>{c.command});
    }
}

TEST_F(Keyboard, SpacePausesAStationThatRefillsAndPlaysATrackThatEnded) {
    struct Case {
        const char* what;
        std::vector<xa_message> reports;
        const char* command;
    };
    // An underflow arrives as a progress message, not as a player state, so the window must still
    // count as playing. The end of a track is a state of its own and turns the key back to play.
    xa_message underflow{};
    underflow.type = XA_MSG_PROGRESS;
    underflow.u.progress.code = XA_PROGRESS_UNDERFLOW;
    underflow.u.progress.text = "Buffer underflow";
    xa_message playing{};
    playing.type = XA_MSG_PLAYER_STATE;
    playing.u.state = XA_PLAYER_PLAYING;
    xa_message ended = playing;
    ended.u.state = XA_PLAYER_EOS;
    // Both cases begin with the playing report because they share one window, and the second must
    // not depend on what the first left.
    const Case cases[] = {
        {"a station refills: it still plays", {playing, underflow}, "pause"},
        {"the track ended, continuous play off", {playing, ended}, "play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const xa_message& m : c.reports) Inject(m);
        Commands();
        Press(Qt::Key_Space);
        EXPECT_EQ(Commands(), std::vector<std::string>{c.command});
    }
    // The window keeps its look at the end, as it always had it.
    EXPECT_EQ(form->Image32->Picture().Bitmap(), form->Image33->Picture().Bitmap());
}

// The target is the elapsed time plus or minus 5 seconds, held within the track. At 10 of 100
// seconds Right gives 15000 of 100000. At 2 seconds Left would give -3 and stops at 0, and at 98
// Right would give 103 and stops at 100000.
TEST_F(Keyboard, LeftAndRightSeekFiveSecondsWithinTheTrack) {
    struct Case {
        uint32_t length;
        int elapsed;
        Qt::Key key;
        std::vector<std::string> commands;
    };
    // In milliseconds of the track's length.
    const Case cases[] = {
        {100, 10, Qt::Key_Right, {"input_seek 15000 100000"}},
        {100, 10, Qt::Key_Left, {"input_seek 5000 100000"}},
        {100, 2, Qt::Key_Left, {"input_seek 0 100000"}},
        {100, 98, Qt::Key_Right, {"input_seek 100000 100000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // The open comes before the report, as the length belongs to the input just opened and one
        // told earlier would count for the previous input.
        InjectInputState(XA_INPUT_OPEN);
        Report(c.length, c.elapsed);
        Commands();
        Press(c.key);
        EXPECT_EQ(Commands(), c.commands);
    }
}

TEST_F(Keyboard, AStationOpenedAfterAFileIsNotSought) {
    InjectInputState(XA_INPUT_OPEN);
    Report(100, 10);
    form->Edit1->SetText("http://127.0.0.1:8000/live.mp3");
    // No duration follows this open, only a position of 20 seconds. A key still using the file's
    // 100 seconds would send an input_seek.
    InjectInputState(XA_INPUT_OPEN);
    xa_message t{};
    t.type = XA_MSG_INPUT_TIMECODE;
    t.u.timecode = {0, 0, 20, 0};
    Inject(t);
    Commands();
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left}) Press(k);
    EXPECT_TRUE(Commands().empty());
}

// One press moves the bar by 5 and stops at its ends: 98 goes to 100, not 103, and 3 goes to 0.
// The bar, the caption and the decoder must agree on the result.
TEST_F(Keyboard, UpAndDownMoveTheVolumeBar) {
    struct Case {
        int before;
        Qt::Key key;
        int after;
    };
    for (const Case& c :
         {Case{50, Qt::Key_Up, 55}, Case{50, Qt::Key_Down, 45}, Case{98, Qt::Key_Up, 100}, Case{3, Qt::Key_Down, 0}}) {
        SCOPED_TRACE(c.before);
        form->SetVolume(c.before);
        // Drops whatever setting the starting volume sent, so exactly one command is left to
        // compare.
        Commands();
        Press(c.key);
        EXPECT_EQ(form->VolumeSlider->Position(), c.after);
        EXPECT_EQ(form->Label20->Caption(), QString("Volume: %1%").arg(c.after));
        EXPECT_EQ(Commands(), std::vector<std::string>{"set_output_volume -1 -1 " + std::to_string(c.after)});
    }
}

TEST_F(Keyboard, PlusMinusAndCtrlArrowsSetTheVolumeInEveryView) {
    struct View {
        const char* name;
        void (TForm1::*show)(TObject*);
        std::function<QWidget*()> focused;  // the control that has the focus there
    };
    const View views[] = {
        {"playlist, its list focused", &TForm1::Label6Click, [&] { return form->ListBox2->View(); }},
        {"control, a band slider focused", &TForm1::Label2Click, [&] { return form->RxSlider3; }},
        {"radio, the station list focused", &TForm1::Label3Click, [&] { return form->ListBox1->View(); }},
        {"stream information, its list focused", &TForm1::Label3Click,
         [&] {
             form->ShowStreamInformation();
             return form->TextListBox1->View();
         }},
    };
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    };
    // Plus is tried with and without Shift, because keyboards differ in whether it needs Shift.
    const Key keys[] = {{Qt::Key_Plus, Qt::ShiftModifier, 5},
                        {Qt::Key_Minus, Qt::NoModifier, -5},
                        {Qt::Key_Plus, Qt::NoModifier, 5},
                        {Qt::Key_Up, Qt::ControlModifier, 5},
                        {Qt::Key_Down, Qt::ControlModifier, -5}};
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        (form.get()->*v.show)(form.get());
        // Asked for only after the view is shown. The last view's function also switches to the
        // stream information before it returns the list.
        QWidget* focused = v.focused();
        focused->setFocus();
        // If the control refused the focus, the key would go elsewhere and the test would pass
        // without trying this case.
        ASSERT_TRUE(focused->hasFocus());
        for (const Key& k : keys) {
            SCOPED_TRACE(k.key);
            // Starts from 50 for each key, so the steps don't add up.
            form->SetVolume(50);
            Commands();
            Press(k.key, k.modifiers);
            EXPECT_EQ(form->VolumeSlider->Position(), 50 + k.step);
            EXPECT_EQ(Commands(), std::vector<std::string>{"set_output_volume -1 -1 " + std::to_string(50 + k.step)});
        }
    }
    // The address field takes + and - as text; Ctrl+Up still sets the volume.
    form->Label3Click(form->Label3);
    form->Edit1->Line()->setFocus();
    form->SetVolume(50);
    Commands();
    // Setting the text leaves the cursor at its end, which is where the plus sign must appear.
    form->Edit1->Line()->setText("http://");
    Press(Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(form->Edit1->Text(), "http://+");
    EXPECT_EQ(form->VolumeSlider->Position(), 50);
    Press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(form->VolumeSlider->Position(), 55);
}

// Two Downs lead from row 0 to row 2 and one Up to row 1, while the volume stays at 50 because the
// list uses the plain arrows. Return opens row 1, whose title shows 2 because titles count from
// one.
TEST_F(Keyboard, ThePlaylistTakesItsNavigationAndReturnPlaysTheRow) {
    form->ListBox2->View()->setFocus();
    form->ListBox2->SetItemIndex(0);
    form->VolumeSlider->SetPosition(50);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(form->ListBox2->ItemIndex(), 2);
    EXPECT_EQ(form->VolumeSlider->Position(), 50);
    Press(Qt::Key_Up);
    EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
    Commands();
    Press(Qt::Key_Return);
    EXPECT_EQ(Commands(), std::vector<std::string>{"input_open /music/two.mp3"});
    EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "2. two.mp3");
}

TEST_F(Keyboard, DeleteRemovesTheSelectedRowOnlyInThePlaylistView) {
    form->ListBox2->SetItemIndex(1);
    Press(Qt::Key_Delete);
    // The stored paths and the visible rows must lose the same entry, or later rows would play the
    // wrong file.
    EXPECT_EQ(form->TrackPaths.Paths(), (std::vector<QByteArray>{"/music/one.mp3", "/music/three.mp3"}));
    EXPECT_EQ(form->ListBox2->Count(), 2);
    // In the control view the Del button resets the equalizer; the key does nothing there.
    form->Label2Click(form->Label2);
    // A value set by hand, so that a reset of the equalizer would show.
    form->RxSlider1->SetValue(40);
    // Selects a row so that Delete would have something to remove if it still acted on the list.
    form->ListBox2->SetItemIndex(0);
    Press(Qt::Key_Delete);
    EXPECT_EQ(form->TrackPaths.Count(), 2);
    EXPECT_EQ(form->RxSlider1->Value(), 40);
}

TEST_F(Keyboard, FocusedControlsKeepTheirOwnKeys) {
    // The address field takes every letter and space as text.
    form->Label3Click(form->Label3);
    auto* line = form->Edit1->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setFocus();
    // Moves the cursor to the end and selects nothing. Otherwise the typed characters could
    // replace the address or land inside it.
    line->end(false);
    const QString before = form->Edit1->Text();
    Commands();
    for (Qt::Key k : {Qt::Key_Z, Qt::Key_X, Qt::Key_Space, Qt::Key_B}) Press(k);
    EXPECT_EQ(form->Edit1->Text(), before + "zx b");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // Editing the address may open an input, but no play, pause or stop may be sent.
    for (const std::string& c : Commands()) EXPECT_EQ(c.rfind("input_open", 0), 0u) << c;

    // A focused slider steps with the arrows; nothing seeks and the volume stays.
    form->Label2Click(form->Label2);
    form->BalanceTrackBar->setFocus();
    // Gives a length and a position, so that a seek would be possible. Without them its absence
    // would prove nothing.
    Report(100, 10);
    form->VolumeSlider->SetPosition(50);
    const int balance = form->BalanceTrackBar->Value();
    Commands();
    Press(Qt::Key_Right);
    Press(Qt::Key_Up);
    EXPECT_NE(form->BalanceTrackBar->Value(), balance);
    EXPECT_EQ(form->VolumeSlider->Position(), 50);
    for (const std::string& c : Commands()) EXPECT_NE(c.rfind("input_seek", 0), 0u) << c;
}

TEST_F(Keyboard, CtrlQStillClosesAndModifiedKeysRunNothing) {
    // B alone goes to the next track, so an empty log shows that each modifier really disables it.
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
                                    Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        Press(Qt::Key_B, m);
        EXPECT_TRUE(Commands().empty());
    }
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    // Closing by key has to leave the settings file behind, not just hide the window.
    EXPECT_NE(ReadProgramFile("Corvanel.ini"), "<missing>");
}

}  // namespace
