// The player's facts as the decoder's notifications tell them: what each
// report makes of them, and a change signal that names what changed and
// comes only when something did.
#include <gtest/gtest.h>

#include <vector>

#include "model/player_state.h"

namespace {

using Playback = PlayerState::Playback;
using Indicator = PlayerState::Indicator;

// Both input and player states travel in the union's state member, so one helper serves the two;
// the type tells the receiver which is meant. The braces zero the rest of the message.
xa_message State(xa_message_type type, int32_t state) {
    xa_message m{};
    m.type = type;
    m.u.state = state;
    return m;
}
xa_message Opened() { return State(XA_MSG_INPUT_STATE, XA_INPUT_OPEN); }
xa_message Player(int32_t state) { return State(XA_MSG_PLAYER_STATE, state); }
// Gives the length in whole seconds, while Length below gives it in milliseconds under another
// message type.
xa_message Duration(uint32_t seconds) {
    xa_message m{};
    m.type = XA_MSG_STREAM_DURATION;
    m.u.duration = seconds;
    return m;
}
xa_message Length(uint64_t ms) {
    xa_message m{};
    m.type = XA_MSG_STREAM_LENGTH;
    m.u.length_ms = ms;
    return m;
}
// The hour is fixed at zero, so the tests stay below one hour. The last field counts hundredths of
// a second: 45 means 450 ms.
xa_message Time(uint8_t m, uint8_t s, uint8_t hundredths = 0) {
    xa_message t{};
    t.type = XA_MSG_INPUT_TIMECODE;
    t.u.timecode = {0, m, s, hundredths};
    return t;
}
xa_message Progress(uint8_t code) {
    xa_message m{};
    m.type = XA_MSG_PROGRESS;
    m.u.progress.code = code;
    // An empty string rather than the null left by the zeroed message, so that the text can be
    // read as a string.
    m.u.progress.text = "";
    return m;
}

class PlayerStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&state, &PlayerState::Changed, [this](PlayerState::Changes what) { told.push_back(what); });
    }
    void Take(std::initializer_list<xa_message> messages) {
        for (const xa_message& m : messages) state.Take(m);
    }
    // Joins the flags of the signals since the last call and empties the record. A test that calls
    // it and drops the result is discarding the signals of its set-up, so that the next check sees
    // only what follows. To count signals, look at told before calling this.
    PlayerState::Changes Told() {
        PlayerState::Changes all;
        for (PlayerState::Changes c : told) all |= c;
        told.clear();
        return all;
    }

    PlayerState state;
    std::vector<PlayerState::Changes> told;
};

// The whole seconds come first and the milliseconds refine them; a length
// told again (a file measured after its open) replaces both.
TEST_F(PlayerStateTest, KeepsTheLengthToTheMillisecond) {
    // Duration alone would give 39000 ms; the Length after it brings the value to 39425.
    Take({Opened(), Duration(39), Length(39425)});
    EXPECT_EQ(state.LengthMs(), 39425);
    EXPECT_TRUE(Told() & PlayerState::LengthChanged);
    Take({Duration(23), Length(23404)});
    EXPECT_EQ(state.LengthMs(), 23404);
    // Drops the signals of the two lengths above, or the check below would find their
    // LengthChanged flag.
    Told();
    Take({Length(23404)});
    EXPECT_FALSE(Told() & PlayerState::LengthChanged) << "the same length again is no change";
}

TEST_F(PlayerStateTest, EveryOpenStartsTheTrackAgainWithoutTheLastLength) {
    // The name and the title are given before the decoder reports the open, and they show once
    // Opened has been taken.
    state.TakeOpen("/m/a.mp3");
    state.NameOpen("1. a.mp3");
    Take({Opened(), Duration(60), Time(0, 30)});
    EXPECT_EQ(state.LengthMs(), 60000);
    EXPECT_EQ(state.Name(), "/m/a.mp3");
    EXPECT_EQ(state.Title(), "1. a.mp3");
    const int first = state.Track();

    // A station reports no length: none is kept from the file.
    state.TakeOpen("http://radio/x");
    // A close is not an open: the track number stays until the Opened below, even though the next
    // name has already been given.
    Take({State(XA_MSG_INPUT_STATE, XA_INPUT_CLOSED)});
    EXPECT_EQ(state.Track(), first);
    Told();
    Take({Opened()});
    EXPECT_EQ(state.LengthMs(), 0);
    EXPECT_EQ(state.ElapsedMs(), 0);
    EXPECT_EQ(state.Name(), "http://radio/x");
    // NameOpen was not called for the station, so the title of the file before it must not linger.
    EXPECT_EQ(state.Title(), "");
    EXPECT_EQ(state.Track(), first + 1);
    EXPECT_TRUE(Told() & PlayerState::TrackChanged);
}

// Playback and the indicator are separate facts and may differ. Connecting changes only the
// indicator, and the end of a track or a failed open changes only the playback, leaving the
// indicator at Playing.
TEST_F(PlayerStateTest, ReportsMakeThePlaybackAndTheIndicator) {
    struct Case {
        const char* what;
        std::vector<xa_message> messages;
        Playback playback;
        Indicator indicator;
    };
    const std::vector<Case> cases = {
        {"playing", {Player(XA_PLAYER_PLAYING)}, Playback::Playing, Indicator::Playing},
        {"paused", {Player(XA_PLAYER_PAUSED)}, Playback::Paused, Indicator::Paused},
        {"stopped", {Player(XA_PLAYER_STOPPED)}, Playback::Stopped, Indicator::Stopped},
        {"connecting", {Progress(XA_PROGRESS_CONNECTING)}, Playback::Stopped, Indicator::Connecting},
        {"a station refills: still playing",
         {Player(XA_PLAYER_PLAYING), Progress(XA_PROGRESS_UNDERFLOW)},
         Playback::Playing,
         Indicator::Underflow},
        {"recovered",
         {Player(XA_PLAYER_PLAYING), Progress(XA_PROGRESS_RECOVERED)},
         Playback::Playing,
         Indicator::Buffering},
        {"buffer full",
         {Player(XA_PLAYER_PLAYING), Progress(XA_PROGRESS_BUFFER_FULL)},
         Playback::Playing,
         Indicator::Playing},
        {"the end: the indicator keeps its look",
         {Player(XA_PLAYER_PLAYING), Player(XA_PLAYER_EOS)},
         Playback::Ended,
         Indicator::Playing},
        {"a failed open",
         {Player(XA_PLAYER_PLAYING), State(XA_MSG_INPUT_STATE, XA_INPUT_FAILED)},
         Playback::Stopped,
         Indicator::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state for each case, so that one case's messages cannot colour the next.
        PlayerState fresh;
        for (const xa_message& m : c.messages) fresh.Take(m);
        EXPECT_EQ(fresh.State(), c.playback);
        EXPECT_EQ(fresh.IsPlaying(), c.playback == Playback::Playing);
        EXPECT_EQ(fresh.Shown(), c.indicator);
    }
}

TEST_F(PlayerStateTest, WithContinuousPlayAnEndLeadsOnAndPlaysOn) {
    // Without this setting the same end of stream gives Ended, as the table in the test above
    // shows. With it the state stays Playing and no playback change is signalled, so listeners see
    // no gap between tracks.
    state.TakeContinuousPlay(true);
    Take({Opened(), Player(XA_PLAYER_PLAYING)});
    Told();
    Take({Player(XA_PLAYER_EOS)});
    EXPECT_TRUE(state.IsPlaying());
    EXPECT_FALSE(Told() & PlayerState::PlaybackChanged);
    // Every following track failed: nothing plays any more.
    Take({State(XA_MSG_INPUT_STATE, XA_INPUT_FAILED)});
    EXPECT_EQ(state.State(), Playback::Stopped);
}

TEST_F(PlayerStateTest, TheSignalComesOnlyForAChangeAndNamesIt) {
    Take({Opened(), Time(0, 0)});
    Told();
    Take({Time(0, 1)});
    // Compared for equality, not with a mask, so an extra flag beside ElapsedChanged would fail
    // too.
    EXPECT_EQ(Told(), PlayerState::Changes(PlayerState::ElapsedChanged));
    Take({Time(0, 1)});
    EXPECT_TRUE(told.empty());
    // The first report changes playback and indicator together and must send one signal with both
    // flags; the repeated report adds none.
    Take({Player(XA_PLAYER_PLAYING), Player(XA_PLAYER_PLAYING)});
    EXPECT_EQ(told.size(), 1U);
    EXPECT_EQ(Told(), PlayerState::PlaybackChanged | PlayerState::IndicatorChanged);
    state.TakeVolume(40);
    state.TakeVolume(40);
    // Told was called just above, so this counts the volume signals alone: one for the first 40,
    // none for the second.
    EXPECT_EQ(told.size(), 1U);
    EXPECT_EQ(state.Volume(), 40);
}

TEST_F(PlayerStateTest, AJumpIsTheTimeToldAfterASeekOrAnOpenAtAPlace) {
    struct Case {
        const char* what;
        bool seek;
        bool open;
        xa_message time;
        bool jumped;
    };
    // Each case starts from a time of 0:01. The seek back to 0:01 still counts as a jump, so the
    // rule cannot rest on the time having changed. After an open, 0:00 is the ordinary start,
    // while 1:30 is a jump.
    const Case cases[] = {
        {"playing on", false, false, Time(0, 2), false},
        {"after a seek", true, false, Time(0, 40), true},
        {"a seek to where it was", true, false, Time(0, 1), true},
        {"a track opened at its start", false, true, Time(0, 0), false},
        {"a track opened at a place", false, true, Time(1, 30), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState fresh;
        fresh.Take(Opened());
        fresh.Take(Duration(200));
        fresh.Take(Time(0, 1));
        if (c.open) fresh.Take(Opened());
        if (c.seek) fresh.TakeSeek(1);
        PlayerState::Changes what;
        // Connected after the set-up messages, so the flags collected come from the one time
        // message under test.
        QObject::connect(&fresh, &PlayerState::Changed, [&](PlayerState::Changes w) { what |= w; });
        fresh.Take(c.time);
        EXPECT_EQ(bool(what & PlayerState::Jumped), c.jumped);
    }
}

TEST_F(PlayerStateTest, TheTimeIsToTheHundredthAndTheLevelsAsReported) {
    Take({Opened(), Time(2, 3, 45)});
    // 2 minutes 3 seconds are 123 s, and 45 hundredths add 450 ms, which makes 123450.
    EXPECT_EQ(state.ElapsedMs(), 123450);
    xa_message v{};
    v.type = XA_MSG_OUTPUT_VOLUME;
    // Three different values, so that two fields read in the wrong order would show up.
    v.u.volume = {72, 90, 40};
    Take({v});
    EXPECT_EQ(state.Volume(), 72);
    EXPECT_EQ(state.WaveLevel(), 90);
    EXPECT_EQ(state.Balance(), 40);
}

}  // namespace
