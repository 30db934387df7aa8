// Shuffle and LoopStatus on the private bus, set and read by playerctl as a
// desktop user would, against the fake decoder and the real one.
#include <QElapsedTimer>
#include <QProcess>
#include <set>

#include "ffmpeg_media.h"
#include "model/player_state.h"
#include "mpris_fixture.h"

namespace {

// Runs playerctl against this player only, and waits by polling because the player that has to
// answer lives in this same process. After ten seconds, or if playerctl fails, the caller gets
// whatever reached standard output, perhaps an empty string.
QString Playerctl(const QStringList& args) {
    QProcess p;
    p.start("playerctl", QStringList{"-p", "corvanel"} + args);
    BusClient::WaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class MprisListening : public FormTest {
protected:
    // Against the fake decoder unless the real one is named.
    void StartWith(const QByteArray& list, const QString& decoder = FAKE_XAUDIO_PATH) {
        // The list has to be on disk before the form is shown, as start-up opens its first row.
        WriteProgramFile("Corvanel.pls", list);
        TForm1Setup setup;
        setup.XaudioPath = decoder;
        ShowForm(std::move(setup));
        Deliver();
        service = ServeDesktopRemote(*form);
        ASSERT_EQ(service->BusName(), kMprisName);
        client = std::make_unique<BusClient>();
    }
    void TearDown() override {
        // The client goes while the form it listens to still exists; the service is a plain
        // pointer and is not deleted here.
        client.reset();
        FormTest::TearDown();
    }
    MprisService* service = nullptr;
    std::unique_ptr<BusClient> client;
};

}  // namespace

TEST_F(MprisListening, ShuffleAndLoopStatusAreSetAndReadBackAsTheWindowShowsThem) {
    StartWith("/m/1.mp3\r\n/m/2.mp3\r\n");
    // Continuous play is off at a first start: nothing follows a track.
    EXPECT_EQ(Playerctl({"loop"}), "None");
    EXPECT_EQ(Playerctl({"shuffle"}), "Off");

    Playerctl({"shuffle", "On"});
    EXPECT_EQ(Playerctl({"shuffle"}), "On");
    EXPECT_TRUE(form->Shuffle1->Checked());

    struct Case {
        const char* set;
        TMenuItem* TForm1::*ticked;
        int continuous;
    };
    // The steps build on each other: Track leaves continuous play at its first-start 0, Playlist
    // turns it on, and None takes away the repeat but leaves continuous play at 1.
    for (const Case& c : {Case{"Track", &TForm1::RepeatTrack1, 0}, Case{"Playlist", &TForm1::RepeatList1, 1},
                          Case{"None", &TForm1::RepeatOff1, 1}}) {
        SCOPED_TRACE(c.set);
        Playerctl({"loop", c.set});
        EXPECT_EQ(Playerctl({"loop"}), c.set);
        EXPECT_TRUE(((*form).*c.ticked)->Checked());
        // A list that comes round again is continuous play with the list repeating.
        EXPECT_EQ(form->Image39->Tag(), c.continuous);
    }
    // Switched off from the window, so the read-back has to follow the menu item and not what was
    // last set over the bus.
    form->Shuffle1->Click();
    EXPECT_EQ(Playerctl({"shuffle"}), "Off");
}

TEST_F(MprisListening, TheWindowsChoicesAreSignalled) {
    StartWith("/m/1.mp3\r\n");
    client->changes.clear();
    // Continuous play with the list repeating: the list comes round again.
    form->Image39Click(form.get());
    EXPECT_TRUE(BusClient::WaitFor([&] {
        for (const ChangedProperties& c : client->changes)
            if (c.changed.value("LoopStatus").toString() == "Playlist") return true;
        return false;
    }));
    client->changes.clear();
    form->Shuffle1->Click();
    form->RepeatTrack1->Click();
    EXPECT_TRUE(BusClient::WaitFor([&] {
        // The two changes may come in one signal or in two, so each flag is gathered over all
        // signals seen. A signal without the property counts as false.
        bool shuffle = false, track = false;
        for (const ChangedProperties& c : client->changes) {
            shuffle = shuffle || c.changed.value("Shuffle").toBool();
            track = track || c.changed.value("LoopStatus").toString() == "Track";
        }
        return shuffle && track;
    }));
}

TEST_F(MprisListening, ShuffledNextsVisitDifferentTracksNotInListOrder) {
    QByteArray list;
    // Twelve rows leave eleven besides the one opened at start-up, enough for eight nexts without
    // a repeat.
    for (int i = 1; i <= 12; ++i) list += "/m/" + QByteArray::number(i) + ".mp3\r\n";
    StartWith(list);
    Playerctl({"shuffle", "On"});
    // Drops the commands sent so far, so that only the opens caused by the nexts are collected.
    Commands();
    std::vector<std::string> opened;
    for (int i = 0; i < 8; ++i) {
        Playerctl({"next"});
        for (const std::string& line : CommandsMatching("input_open")) opened.push_back(line);
    }
    ASSERT_EQ(opened.size(), 8U);
    EXPECT_EQ(std::set<std::string>(opened.begin(), opened.end()).size(), 8U);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "input_open /m/1.mp3"), 0) << "the first track played first";
    // Rows 2 to 9 are what eight nexts would open without shuffle. A uniformly random order would
    // give just this run once in 6,652,800 times (11 x 10 x ... x 4).
    std::vector<std::string> listOrder;
    for (int i = 2; i <= 9; ++i) listOrder.push_back("input_open /m/" + std::to_string(i) + ".mp3");
    EXPECT_NE(opened, listOrder);
}

TEST_F(MprisListening, WithLoopTrackTheTrackThatEndsStartsAgainAndPlayGoesOn) {
    const QByteArray path = ProgramPath("short.mp3");
    ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 1.0),
                                     {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"}, path.toStdString()));
    // The second row names a file that is not there, so moving on down the list could not pass for
    // a repeat.
    StartWith(path + "\r\n" + path + ".missing\r\n", XAUDIO_PATH);
    Playerctl({"loop", "Track"});
    ASSERT_TRUE(BusClient::WaitFor([&] { return form->State->IsPlaying(); }, 15000));
    // The file name stays the same over a repeat, so the track number is what tells one start from
    // the next: two more than this means two ends have passed.
    const int first = form->State->Track();
    // Two ends later it still plays the same file.
    ASSERT_TRUE(
        BusClient::WaitFor([&] { return form->State->Track() >= first + 2 && form->State->IsPlaying(); }, 15000));
    EXPECT_EQ(form->State->Name(), path);
    EXPECT_EQ(form->TrackPaths.Current(), 0);
    EXPECT_EQ(Playerctl({"status"}), "Playing");
}
