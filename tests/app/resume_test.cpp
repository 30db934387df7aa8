// Resuming where the last run left off: off unless chosen; when chosen, the
// close keeps the current track, its place and its state, and the next start
// goes on from there, or starts as usual when what was kept is stale.
#include <QElapsedTimer>
#include <QFile>
#include <functional>

#include "ffmpeg_media.h"
#include "form_fixture.h"
#include "model/player_state.h"

namespace {
class ResumeAtStart : public FormTest {
protected:
    // Three tracks that exist in the program folder.
    void StartWithTracks() {
        QByteArray list;
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
            WriteProgramFile(name, "ID3");
            list += ProgramPath(name) + "\r\n";
        }
        WriteProgramFile("Corvanel.pls", list);
        StartForm();
        // Drops what this start sent, so that later checks do not see it.
        Commands();
    }
    // The decoder opened the track, knows its 60 s and has played to `seconds`.
    static void Played(int seconds) {
        InjectInputState(XA_INPUT_OPEN);
        xa_message d{};
        d.type = XA_MSG_STREAM_DURATION;
        d.u.duration = 60;
        Inject(d);
        xa_message t{};
        t.type = XA_MSG_INPUT_TIMECODE;
        // The timecode is split into minutes and seconds, so 90 would be sent as 1 and 30.
        t.u.timecode = {0, uint8_t(seconds / 60), uint8_t(seconds % 60), 0};
        Inject(t);
    }
    // The player state is reported last before the close, so it is the state that is kept. The log
    // is emptied afterwards, leaving only the next start's commands for the test to check.
    void CloseAt(int row, int seconds, int playerState) {
        form->PlayTrackAt(row);
        Played(seconds);
        InjectPlayerState(playerState);
        CloseForm();
        Commands();
    }
};
}  // namespace

TEST_F(ResumeAtStart, IsOffUnlessChosenAndThenTheListStartsAtItsFirstTrack) {
    StartWithTracks();
    EXPECT_FALSE(form->ResumeAtStart1->Checked());
    CloseAt(1, 30, XA_PLAYER_PLAYING);
    // While the choice is off the close writes no Resume entry at all, so b.mp3 at 30 s is
    // forgotten and the next start opens a.mp3.
    EXPECT_FALSE(ReadProgramFile("Corvanel.ini").contains("Resume"));
    StartForm();
    EXPECT_EQ(CommandsMatching("input_open"),
              std::vector<std::string>{"input_open " + ProgramPath("a.mp3").toStdString()});
}

TEST_F(ResumeAtStart, GoesOnFromTheKeptPlaceInTheKeptState) {
    struct Case {
        const char* label;
        int state;
        std::vector<std::string> after;  // what follows the seek
    };
    for (const Case& c : {Case{"playing", XA_PLAYER_PLAYING, {}}, Case{"paused", XA_PLAYER_PAUSED, {"pause"}},
                          Case{"stopped", XA_PLAYER_STOPPED, {"stop"}}}) {
        SCOPED_TRACE(c.label);
        // The case before left the choice on in the ini; emptying it makes this start off again,
        // so that the click below turns it on.
        WriteProgramFile("Corvanel.ini", "");
        StartWithTracks();
        form->ResumeAtStart1->Click();
        // Row 1 is b.mp3, and 30 s of its 60 s must come back as "input_seek 30000 60000", in
        // milliseconds.
        CloseAt(1, 30, c.state);
        StartForm();
        // Sought before the open is reported and Play is sent.
        EXPECT_EQ(
            CommandsMatching("input_"),
            (std::vector<std::string>{"input_open " + ProgramPath("b.mp3").toStdString(), "input_seek 30000 60000"}));
        EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
        InjectInputState(XA_INPUT_OPEN);
        InjectPlayerState(XA_PLAYER_PLAYING);
        // Play follows the report of the open. A kept pause or stop comes after it, so a paused
        // track gives play and then pause.
        std::vector<std::string> expected = {"play"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(Commands(), expected);
        CloseForm();
    }
}

TEST_F(ResumeAtStart, AStaleEntryGivesTheUsualStart) {
    struct Case {
        const char* label;
        std::function<void()> stale;
    };
    for (const Case& c : {
             Case{"the file is gone", [this] { QFile::remove(QString::fromLocal8Bit(ProgramPath("b.mp3"))); }},
             Case{"another file in the row",
                  [this] {
                      // Row 1 still exists but now holds a.mp3, so the row number alone must not
                      // be enough to resume.
                      WriteProgramFile("Corvanel.pls", ProgramPath("c.mp3") + "\r\n" + ProgramPath("a.mp3") + "\r\n");
                  }},
             Case{"the row is gone", [this] { WriteProgramFile("Corvanel.pls", ProgramPath("a.mp3") + "\r\n"); }},
         }) {
        SCOPED_TRACE(c.label);
        WriteProgramFile("Corvanel.ini", "");
        StartWithTracks();
        form->ResumeAtStart1->Click();
        CloseAt(1, 30, XA_PLAYER_PLAYING);
        // Done between the close and the next start, so that the close cannot write over the
        // changed list.
        c.stale();
        StartForm();
        const std::vector<std::string> opens = CommandsMatching("input_open");
        // Exactly one open: the start must not try the kept track first and then fall back.
        ASSERT_EQ(opens.size(), 1U);
        EXPECT_NE(opens.front(), "input_open " + ProgramPath("b.mp3").toStdString());
        EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
        CloseForm();
    }
}

TEST_F(ResumeAtStart, TheRealDecoderGoesOnAtTheKeptPlace) {
    const QByteArray path = ProgramPath("minute.mp3");
    ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 60),
                                     {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"}, path.toStdString()));
    WriteProgramFile("Corvanel.pls", path + "\r\n");
    // Turns the choice on through the ini, without a click in the menu.
    WriteProgramFile("Corvanel.ini", "[Resume]\nOn=1\n");
    TForm1Setup setup;
    setup.XaudioPath = XAUDIO_PATH;
    const auto waitFor = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 15000) Deliver();
        // Asked once more after the loop, so that a condition met by the last delivery still
        // counts when the 15 s are up.
        return done();
    };
    ShowForm(setup);
    // A seek carries the track's length as well as the place, so the length has to be known first.
    ASSERT_TRUE(waitFor([&] { return form->State->IsPlaying() && form->State->LengthMs() > 0; }));
    form->SeekTo(30000);
    ASSERT_TRUE(waitFor([&] { return form->State->ElapsedMs() >= 30000; }));
    CloseForm();

    ShowForm(setup);
    // Playing from the beginning would need 29 s to get here, but waitFor gives up after 15 s, so
    // only a resumed track can pass. The upper limit then rules out a place too far on.
    ASSERT_TRUE(waitFor([&] { return form->State->IsPlaying() && form->State->ElapsedMs() >= 29000; }));
    EXPECT_LE(form->State->ElapsedMs(), 31500);
}
