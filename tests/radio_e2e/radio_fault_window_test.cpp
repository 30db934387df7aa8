// The real window against a test radio server that misbehaves: addresses
// that do not open, a station that closes mid-stream and one that stalls.
#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

#include "ffmpeg_media.h"
#include "generated_mp3.h"
#include "radio_server.h"
#include "radio_window.h"
#include "test_ports.h"

namespace radio_e2e {
namespace {

using radio_test::RadioRoute;

class RadioFaultWindow : public RadioWindowTest {
protected:
    void SetUp() override {
        RadioWindowTest::SetUp();
        ASSERT_FALSE(GeneratedMp3().empty()) << "ffmpeg could not make the test MP3";
        server.SetAudio(GeneratedMp3());
        server.SetRoute("/gone", {.status = 404});
        server.Start();
    }

    // Opens an address the way a user pastes it into the address field.
    void Type(const std::string& url) { form->Edit1->SetText(QString::fromStdString(url)); }

    bool Seen(int code) const {
        return std::any_of(steps.begin(), steps.end(), [&](const ProgressStep& s) { return s.code == code; });
    }

    radio_test::RadioServer server;
};

// The status line keeps its one text; its hint, the tray hint and the
// stream information list say why.
TEST_F(RadioFaultWindow, AddressesThatDoNotOpenAreReportedWithTheirReason) {
    server.SetRoute("/page", {.body = "<html><body>Listen live!</body></html>", .content_type = "text/html"});
    StartWindow();
    const struct {
        std::string url;
        QString reason;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(radio_test::RefusingPort()) + "/stream", "Connection refused"},
        {server.Url("/gone"), "Server answered 404"},
        {server.Url("/page"), "Not an audio stream (text/html)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        form->Label9->SetCaption("");
        Type(c.url);
        EXPECT_TRUE(WaitUntil([&] { return form->Label9->Caption() == "Is not stream music uploaded"; }))
            << form->Label9->Caption().toStdString();
        EXPECT_EQ(form->Label9->Hint(), c.reason);
        EXPECT_EQ(form->RxTrayIcon1->Hint(), c.reason);
        EXPECT_TRUE(Listed("Error: " + c.reason)) << ListedLines();
    }
    // Each reason took the place of the one before.
    const TListBoxModel& items = form->TextListBox1->Items();
    int reasons = 0;
    for (int i = 0; i < items.Count(); ++i) reasons += items.Text(i).startsWith("Error: ");
    EXPECT_EQ(reasons, 1) << ListedLines();
    EXPECT_TRUE(form->TextListBox1->Visible());
    EXPECT_EQ(server.AcceptedConnections(), 2u);
}

// The end of a station (it closes, and asked again says it is gone) runs
// the end-of-stream steps for the selected row of a two-row playlist of a
// local file: with continuous play off nothing else is opened, with it on
// the next row is.
TEST_F(RadioFaultWindow, StationClosingMidStreamEndsTheStream) {
    const QByteArray local = ProgramPath("local.mp3");
    ASSERT_TRUE(test_media::Generate(test_media::Sine(880, 22050, 20),
                                     {"-ac", "1", "-c:a", "libmp3lame", "-b:a", "64k"}, local.toStdString()));
    const QString localParameters = "22050 Hz, 1 Ch, 64 kbps";
    const QString stationParameters = "44100 Hz, 2 Ch, 128 kbps";

    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "continuous play" : "single play");
        StartWindow(local + "\r\n" + local + "\r\n", continuous ? "[Equalizer]\r\nLide=1\r\n" : "");
        ASSERT_EQ(form->Image39->Tag(), continuous ? 1 : 0);
        ASSERT_EQ(form->ListBox2->ItemIndex(), 0);
        // The start plays the first row; the station then replaces it.
        ASSERT_TRUE(WaitUntil([&] { return form->StreamParametersText->Caption() == localParameters; }));
        form->SongName->SetCaption("before the end");
        steps.clear();
        playerStates.clear();
        server.SetRoutes("/short", {{.close_after = 64000}, {.status = 410}});
        const size_t connections = server.AcceptedConnections();
        Type(server.Url("/short"));
        ASSERT_TRUE(WaitUntil([&] { return form->StreamParametersText->Caption() == stationParameters; }));
        ASSERT_TRUE(WaitUntil([&] { return std::count(playerStates.begin(), playerStates.end(), 3) > 0; }))
            << ::testing::PrintToString(playerStates);
        EXPECT_TRUE(Seen(23)) << ::testing::PrintToString(Codes());
        EXPECT_EQ(form->Label9->Hint(), "Server answered 410");
        // The next row, once playing, tells the tray of itself.
        if (!continuous) {
            EXPECT_EQ(form->RxTrayIcon1->Hint(), "Server answered 410");
        }
        const int row = continuous ? 1 : 0;
        EXPECT_EQ(form->ListBox2->ItemIndex(), row);
        // With continuous play the title names the next row once it is heard.
        EXPECT_TRUE(WaitUntil([&] {
            return form->SongName->Caption() == TitlePrefix + form->TrackPaths.Text(row);
        })) << "the title line names the selected row: "
            << form->SongName->Caption().toStdString();
        if (continuous) {
            EXPECT_TRUE(WaitUntil([&] { return form->StreamParametersText->Caption() == localParameters; }));
        } else {
            // Nothing to wait for when nothing comes: a second is ample for
            // an open of a local file to show, as the other case shows.
            QTest::qWait(1000);
            EXPECT_EQ(playerStates.back(), 3) << ::testing::PrintToString(playerStates);
            EXPECT_EQ(form->StreamParametersText->Caption(), stationParameters);
        }
        EXPECT_EQ(server.AcceptedConnections(), connections + 2) << "the station is asked once more, not again";
        CloseWindow();
    }
}

TEST_F(RadioFaultWindow, StalledStationNeverFreezesTheWindow) {
    StartWindow();
    server.SetRoute("/stall", {.stall_after = 40000});
    Type(server.Url("/stall"));
    ASSERT_TRUE(WaitUntil([&] { return form->Label9->Caption() == "Corvanel Playing..."; }));
    // The reader has run dry and the server stays silent: the stall is on.
    ASSERT_TRUE(WaitUntil([&] { return Seen(19); })) << ::testing::PrintToString(Codes());
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    // The source gives up only after 10 s of silence; long before that the
    // event loop must have run the timer again and again.
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 10; }));
    EXPECT_EQ(server.ActiveConnections(), 1u) << "the stall lasted";
    EXPECT_EQ(form->Label1->Caption(), "Buffer underflow !");
    EXPECT_EQ(Indicator(), "Image37");
}

// A station whose server falls silent for 3 s and keeps the connection:
// once the sound has run out the status line and the tray hint say the
// station is waited for, and "Corvanel Playing..." comes back with the
// sound, on the same connection.
TEST_F(RadioFaultWindow, StationFallingSilentIsWaitedForUntilItsSoundIsBack) {
    using namespace std::chrono_literals;
    StartWindow();
    server.SetRoute("/pause", {.stall_after = 40000, .stall_for = 3000ms});
    Type(server.Url("/pause"));
    ASSERT_TRUE(WaitUntil([&] { return form->Label9->Caption() == "Corvanel Playing..."; }));
    ASSERT_TRUE(WaitUntil([&] { return Seen(19); })) << ::testing::PrintToString(Codes());
    // Copied: the steps go on growing.
    const ProgressStep underflow =
        *std::find_if(steps.begin(), steps.end(), [](const ProgressStep& s) { return s.code == 19; });
    EXPECT_EQ(underflow.label1, "Buffer underflow !");
    EXPECT_EQ(underflow.indicator, "Image37");
    EXPECT_EQ(underflow.status, "Waiting for the station...");
    EXPECT_EQ(form->RxTrayIcon1->Hint(), "Waiting for the station");

    ASSERT_TRUE(WaitUntil([&] { return Seen(20); })) << ::testing::PrintToString(Codes());
    const ProgressStep recovered =
        *std::find_if(steps.begin(), steps.end(), [](const ProgressStep& s) { return s.code == 20; });
    EXPECT_EQ(recovered.label1, "Buffer Ok");
    EXPECT_EQ(recovered.status, "Corvanel Playing...");
    EXPECT_EQ(form->RxTrayIcon1->Hint(), "Corvanel Playing");
    // And the sound is heard again: the time codes go on past where the
    // sound stopped (the first one after the return).
    ASSERT_TRUE(WaitUntil([&] { return !timecodes.empty() && timecodes.back().at > recovered.at; }));
    const auto firstBack =
        std::find_if(timecodes.begin(), timecodes.end(), [&](const TimecodeStep& t) { return t.at > recovered.at; });
    const double stoppedAt = firstBack->seconds;
    ASSERT_TRUE(WaitUntil([&] { return timecodes.back().seconds > stoppedAt + 0.5; }));

    // When the sound ran out: the last time code told before the underflow,
    // plus what was still heard after it, as the first one after the
    // return says (the input thread, waiting for bytes, tells none while
    // the last half second plays).
    std::optional<TimecodeStep> lastTold;
    for (const TimecodeStep& t : timecodes) {
        if (t.at <= underflow.at) lastTold = t;
    }
    ASSERT_TRUE(lastTold);
    const auto ranOut = lastTold->at + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(stoppedAt - lastTold->seconds));
    const auto said = std::chrono::duration_cast<std::chrono::milliseconds>(underflow.at - ranOut);
    EXPECT_LT(said, 1s) << "the status line changed " << said.count() << " ms after the sound ran out";
    const auto heard =
        std::find_if(timecodes.begin(), timecodes.end(), [&](const TimecodeStep& t) { return t.seconds > stoppedAt; });
    std::cout << "waiting shown " << said.count() << " ms after the sound ran out; sound again "
              << std::chrono::duration_cast<std::chrono::milliseconds>(heard->at - recovered.at).count()
              << " ms after \"Corvanel Playing...\" came back (time codes every 0.2 s)\n";
    EXPECT_EQ(server.AcceptedConnections(), 1u) << "the connection held";
}

// A built-in station that cannot be reached (its request goes to a proxy
// that never takes the connection) is left for a file while it connects:
// the file's parameters take the place of the station's "Connecting...".
TEST_F(RadioFaultWindow, FileOpenedWhileAStationConnectsShowsItsParameters) {
    const QByteArray tone = ProgramPath("tone.mp3");
    {
        QFile file(QFile::decodeName(tone));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::vector<uint8_t>& mp3 = GeneratedMp3();
        file.write(reinterpret_cast<const char*>(mp3.data()), qsizetype(mp3.size()));
    }
    const QString toneParameters = "44100 Hz, 2 Ch, 128 kbps";
    const radio_test::UnansweredPort proxy;
    const QByteArray proxies[] = {"http_proxy", "no_proxy", "NO_PROXY"};
    std::vector<std::optional<QByteArray>> saved;
    for (const QByteArray& name : proxies)
        saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.Port()));
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");

    StartWindow(tone + "\r\n");
    ASSERT_TRUE(WaitUntil([&] { return form->StreamParametersText->Caption() == toneParameters; }));
    form->ListBox1->SetItemIndex(0);
    form->ListBox1Click(form->ListBox1);
    ASSERT_TRUE(WaitUntil([&] { return Seen(16); })) << ::testing::PrintToString(Codes());
    EXPECT_FALSE(form->StreamParametersText->Visible());
    form->StreamParametersText->SetCaption("");
    form->PlayTrackAt(0);
    EXPECT_TRUE(WaitUntil([&] { return form->StreamParametersText->Caption() == toneParameters; }));
    EXPECT_TRUE(form->StreamParametersText->Visible()) << "still showing " << form->Label1->Caption().toStdString();
    EXPECT_EQ(form->Label9->Caption(), "Corvanel Playing...");
    EXPECT_FALSE(Seen(17)) << "the station was still connecting: " << ::testing::PrintToString(Codes());
    CloseWindow();

    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) qputenv(proxies[i], *saved[i]);
        else qunsetenv(proxies[i]);
    }
}

}  // namespace
}  // namespace radio_e2e
