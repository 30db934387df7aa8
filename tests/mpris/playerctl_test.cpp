// The real decoder library under the window, driven by playerctl over the
// private bus: the lines a desktop user would try first.
#include <QElapsedTimer>
#include <QProcess>
#include <string>

#include "controls/slider.h"
#include "ffmpeg_media.h"
#include "mpris_fixture.h"

namespace {

// Runs playerctl while the event loop keeps the player answering.
QString Playerctl(const QStringList& args) {
    QProcess p;
    p.start("playerctl", args);
    BusClient::WaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Has no bus client of its own: playerctl asks from outside, and the service and the window are
// read directly to check what it did.
class PlayerctlTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        QByteArray list;
        const char* titles[] = {"Tone One", "Tone Two"};
        // Two tones of 30 s, 440 and 880 Hz, told apart by their title tags. The length leaves
        // room for the jump to 20 s in the test.
        for (int i = 0; i < 2; ++i) {
            const QByteArray path = ProgramPath(QString("tone %1.mp3").arg(i).toUtf8().constData());
            ASSERT_TRUE(
                test_media::Generate(test_media::Sine(440 * (i + 1), 44100, 30),
                                     {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k", "-id3v2_version", "3",
                                      "-metadata", std::string("title=") + titles[i], "-metadata", "artist=Tone Maker"},
                                     path.toStdString()));
            list += path + "\r\n";
        }
        WriteProgramFile("Corvanel.pls", list);
        TForm1Setup setup;
        setup.XaudioPath = XAUDIO_PATH;
        ShowForm(setup);
        service = ServeDesktopRemote(*form);
        ASSERT_EQ(service->BusName(), kMprisName);
    }
    bool WaitFor(const std::function<bool()>& done) { return BusClient::WaitFor(done, 15000); }
    // Tells the state from the window's indicator, by comparing bitmaps, so that it does not
    // depend on what the bus says.
    bool Showing(TImage* TForm1::*picture) const {
        return form->Image32->Picture().Bitmap() == ((*form).*picture)->Picture().Bitmap();
    }
    // In seconds, as playerctl prints it, while the service counts in microseconds.
    double Position() { return Playerctl({"-p", "corvanel", "position"}).toDouble(); }

    MprisService* service = nullptr;
};

TEST_F(PlayerctlTest, ListsTitlesPausesGoesOnAndSetsTheVolume) {
    EXPECT_TRUE(Playerctl({"-l"}).split('\n').contains("corvanel"));
    // The picture alone only says that play was reported; a position past 0.3 s shows that sound
    // is really being worked through.
    ASSERT_TRUE(WaitFor([&] { return Showing(&TForm1::Image33) && service->PositionMicroseconds() > 300000; }));
    EXPECT_EQ(Playerctl({"-p", "corvanel", "status"}), "Playing");
    EXPECT_EQ(Playerctl({"-p", "corvanel", "metadata", "title"}), "Tone One");
    EXPECT_EQ(Playerctl({"-p", "corvanel", "metadata", "artist"}), "Tone Maker");

    Playerctl({"-p", "corvanel", "pause"});
    ASSERT_TRUE(WaitFor([&] { return Showing(&TForm1::Image34); }));
    EXPECT_EQ(form->Label9->Caption(), "Corvanel Paused");
    EXPECT_EQ(Playerctl({"-p", "corvanel", "status"}), "Paused");
    // Nothing more is played while paused: the position stands still.
    const double paused = Position();
    // The condition is never met, so this simply lets 600 ms pass with the event loop running, and
    // any late report from the decoder would still be taken in.
    BusClient::WaitFor([] { return false; }, 600);
    EXPECT_DOUBLE_EQ(Position(), paused);

    Playerctl({"-p", "corvanel", "play-pause"});
    ASSERT_TRUE(WaitFor([&] { return Showing(&TForm1::Image33); }));
    // Play must go on beyond the place where it paused: after a pause at 0.5 s this waits for more
    // than 800,000 microseconds.
    ASSERT_TRUE(WaitFor([&] { return service->PositionMicroseconds() > qlonglong(paused * 1e6) + 300000; }));

    Playerctl({"-p", "corvanel", "next"});
    // The row has moved by the time playerctl returns, but the title comes from the tags the
    // decoder reads and has to be waited for.
    EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
    ASSERT_TRUE(WaitFor([&] { return Playerctl({"-p", "corvanel", "metadata", "title"}) == "Tone Two"; }));
    ASSERT_TRUE(WaitFor([&] { return Showing(&TForm1::Image33); }));

    Playerctl({"-p", "corvanel", "volume", "0.5"});
    EXPECT_EQ(form->VolumeSlider->Position(), 50);
    EXPECT_EQ(Playerctl({"-p", "corvanel", "volume"}).toDouble(), 0.5);

    Playerctl({"-p", "corvanel", "position", "20"});
    ASSERT_TRUE(WaitFor([&] { return service->PositionMicroseconds() >= 20000000; }));
    // An upper bound too, since running on to the end would also pass 20 s. The five seconds allow
    // for play going on while playerctl is started and answered.
    EXPECT_LT(Position(), 25.0);
}

}  // namespace
