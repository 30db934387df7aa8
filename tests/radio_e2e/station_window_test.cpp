// The real window holding on to a real icecast2 station that is killed and
// restarted, playing it through the links station websites hand out (.pls,
// .m3u, HLS), and naming the certificate of an HTTPS station it cannot trust.
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <thread>

#include "audio_analysis.h"
#include "ffmpeg_media.h"
#include "icecast_station.h"
#include "radio_server.h"
#include "radio_window.h"
#include "test_ports.h"

namespace radio_e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kToneHz = 660;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class LinkWindow : public RadioWindowTest {
protected:
    void Type(const std::string& url) { form->Edit1->SetText(QString::fromStdString(url)); }
    bool Playing() const { return form->Label9->Caption() == "Corvanel Playing..."; }
};

class StationWindow : public LinkWindow {
protected:
    void SetUp() override {
        if (!IcecastStation::Installed()) GTEST_SKIP() << "icecast2 or ffmpeg is not installed (tools/deps lists both)";
        LinkWindow::SetUp();
        const std::string error = station.Start();
        ASSERT_TRUE(error.empty()) << error;
    }

    // Killed and back 5 s later, its tone then at `rate` Hz: the window
    // says it reconnects, never claims to play while nothing comes, and
    // plays the tone again within 2 s of the server's return, with no click
    // where the two streams meet.
    void HeardAgainAfterRestartAt(int rate);

    IcecastStation station;
};

void StationWindow::HeardAgainAfterRestartAt(int rate) {
    capturePath = ProgramPath("capture.wav");
    StartWindow();
    Type(station.StreamUrl());
    ASSERT_TRUE(WaitUntil([&] { return Playing() && form->StreamParametersText->Visible(); }));
    ASSERT_TRUE(station.SetTitle("Before - Drop"));
    ASSERT_TRUE(WaitUntil([&] { return Listed("Title: Before - Drop"); })) << ListedLines();
    QTest::qWait(1000);

    std::atomic<bool> back{false};
    std::string restartError;
    const Clock::time_point killedAt = Clock::now();
    // The server is down for 5 s at least: it starts again only after that.
    const Clock::time_point returnAt = killedAt + 5s;
    std::thread restarter([&] {
        restartError = station.Restart(5s, rate);
        back = true;
    });
    bool reconnectingShown = false, trayShown = false, claimedPlaying = false;
    std::optional<Clock::time_point> playingAt;
    const bool restored = WaitUntil(
        [&] {
            if (form->Label9->Caption() == "Reconnecting...") reconnectingShown = true;
            if (form->RxTrayIcon1->Hint().startsWith("Reconnecting: ")) trayShown = true;
            if (reconnectingShown && Playing() && !playingAt) playingAt = Clock::now();
            // While the server is down nothing can play.
            if (reconnectingShown && Playing() && Clock::now() < returnAt) claimedPlaying = true;
            return back && playingAt;
        },
        60);
    restarter.join();
    ASSERT_TRUE(restartError.empty()) << restartError;
    ASSERT_TRUE(restored) << form->Label9->Caption().toStdString();
    EXPECT_TRUE(reconnectingShown);
    EXPECT_TRUE(trayShown);
    EXPECT_FALSE(claimedPlaying);
    ASSERT_TRUE(playingAt);
    const auto heardAfter = std::chrono::duration_cast<std::chrono::milliseconds>(*playingAt - returnAt);
    // Counted from the earliest the server can be back: its own start-up
    // is inside the 2 s.
    EXPECT_LT(heardAfter, 2s) << "heard again " << heardAfter.count() << " ms after the server's return";
    EXPECT_EQ(form->RxTrayIcon1->Hint(), "Corvanel Playing");
    EXPECT_TRUE(WaitUntil([&] { return Listed("Station: Test Radio"); })) << ListedLines();
    EXPECT_TRUE(WaitUntil([&] {
        return form->StreamParametersText->Caption().startsWith(QString::number(rate) + " Hz");
    })) << form->StreamParametersText->Caption().toStdString();
    ASSERT_TRUE(station.SetTitle("After - Return"));
    EXPECT_TRUE(WaitUntil([&] { return Listed("Title: After - Return"); })) << ListedLines();
    QTest::qWait(3000);
    CloseWindow();

    const xa_test::Audio out = xa_test::ReadWav(capturePath.toStdString());
    ASSERT_GT(out.Frames(), size_t(44100 * 4));
    // The output keeps the rate it opened with.
    EXPECT_EQ(out.rate, 44100);
    const std::vector<float> left = out.Channel(0);
    double peak = 0, step = 0;
    for (size_t i = 1; i < left.size(); ++i) {
        peak = std::max(peak, double(std::fabs(left[i])));
        step = std::max(step, std::fabs(double(left[i]) - left[i - 1]));
    }
    const double natural = 2 * M_PI * kToneHz * peak / out.rate;
    EXPECT_LT(step, 2.5 * natural) << "a click in the sound";
    std::cout << "back at " << rate << " Hz: heard again " << heardAfter.count()
              << " ms after the server's return; largest step " << step / natural << " of the tone's own\n";
    // The last two seconds come from the restarted server.
    const std::vector<float> last(left.end() - 2 * 44100, left.end() - 4096);
    EXPECT_NEAR(xa_test::ZeroCrossingFrequency(last, out.rate), kToneHz, 3.0);
}

TEST_F(StationWindow, KilledStationIsHeardAgainSoonAfterItsReturn) { HeardAgainAfterRestartAt(44100); }

// The output stays at the rate it opened with; the station's new rate is
// brought to it.
TEST_F(StationWindow, StationBackAtAnotherRateIsHeardAgain) { HeardAgainAfterRestartAt(48000); }

// A link typed as station websites give it plays the station behind it.
TEST_F(StationWindow, StationLinksPlayTheStreamTheyName) {
    radio_test::RadioServer links;
    links.SetRoute("/station.pls", {.body = "[playlist]\nNumberOfEntries=1\nFile1=" + station.StreamUrl() + "\n",
                                    .content_type = "audio/x-scpls"});
    links.SetRoute("/listen.m3u", {.body = "#EXTM3U\n#EXTINF:-1,Test Radio\n" + station.StreamUrl() + "\n",
                                   .content_type = "audio/x-mpegurl"});
    links.Start();
    StartWindow();
    for (const char* path : {"/station.pls", "/listen.m3u"}) {
        SCOPED_TRACE(path);
        form->Label9->SetCaption("");
        form->TextListBox1->Items().Clear();
        Type(links.Url(path));
        EXPECT_TRUE(WaitUntil([&] { return Playing() && Listed("Station: Test Radio"); }))
            << form->Label9->Caption().toStdString() << " / " << ListedLines();
        // The parameters come from the decoding thread, apart from the
        // progress that says it plays.
        EXPECT_TRUE(WaitUntil([&] { return form->StreamParametersText->Caption() == "44100 Hz, 2 Ch, 128 kbps"; }))
            << form->StreamParametersText->Caption().toStdString();
    }
}

// An HLS playlist of segments the ffmpeg tool made, from loopback.
TEST_F(LinkWindow, HlsPlaylistPlays) {
    const std::string folder = ProgramPath("hls").toStdString();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(test_media::Generate(test_media::Sine(660, 44100, 20),
                                     {"-ac", "2", "-c:a", "aac", "-b:a", "128k", "-f", "hls", "-hls_time", "2",
                                      "-hls_list_size", "0", "-hls_segment_filename", folder + "/part%d.ts"},
                                     folder + "/index.m3u8"));
    radio_test::RadioServer server;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        server.SetRoute("/hls/" + name,
                        {.body = ReadFile(entry.path().string()),
                         .content_type = name.ends_with(".ts") ? "video/mp2t" : "application/vnd.apple.mpegurl"});
    }
    server.Start();
    capturePath = ProgramPath("capture.wav");
    StartWindow();
    Type(server.Url("/hls/index.m3u8"));
    ASSERT_TRUE(WaitUntil([&] { return Playing(); })) << form->Label9->Caption().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return form->StreamParametersText->Caption().startsWith("44100 Hz, 2 Ch"); }))
        << form->StreamParametersText->Caption().toStdString();
    QTest::qWait(3000);
    CloseWindow();
    const xa_test::Audio out = xa_test::ReadWav(capturePath.toStdString());
    ASSERT_GT(out.Frames(), size_t(44100 * 2));
    std::vector<float> left = out.Channel(0, 4096);
    EXPECT_NEAR(xa_test::ZeroCrossingFrequency(left, out.rate), kToneHz, 3.0);
}

// A segment that cannot be had: the status line says it was skipped and
// why, the tray hint too, and the station plays on after it.
TEST_F(LinkWindow, HlsSegmentLeftOutIsSaidAndTheStationPlaysOn) {
    const std::string folder = ProgramPath("hls").toStdString();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(test_media::Generate(test_media::Sine(660, 44100, 10),
                                     {"-ac", "2", "-c:a", "aac", "-b:a", "128k", "-f", "hls", "-hls_time", "2",
                                      "-hls_list_size", "0", "-hls_segment_filename", folder + "/part%d.ts"},
                                     folder + "/index.m3u8"));
    radio_test::RadioServer server;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        server.SetRoute("/hls/" + name,
                        {.body = ReadFile(entry.path().string()),
                         .content_type = name.ends_with(".ts") ? "video/mp2t" : "application/vnd.apple.mpegurl"});
    }
    server.SetRoute("/hls/part1.ts", {.status = 404});
    server.Start();
    StartWindow();
    Type(server.Url("/hls/index.m3u8"));
    ASSERT_TRUE(WaitUntil([&] { return form->Label9->Caption() == "Skipped: Server answered 404"; }))
        << form->Label9->Caption().toStdString();
    EXPECT_EQ(form->RxTrayIcon1->Hint(), "Corvanel Playing (skipped: Server answered 404)");
    EXPECT_TRUE(Listed("Skipped: Server answered 404")) << ListedLines();
    // The segments after the hole are fetched and played.
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<std::string> requests = server.Requests();
        return std::any_of(requests.begin(), requests.end(),
                           [](const std::string& r) { return r.rfind("GET /hls/part3.ts ", 0) == 0; });
    }));
    EXPECT_FALSE(Listed("Error: Server answered 404")) << ListedLines();
}

// A station behind a self-signed certificate: the hint says which
// certificate problem stopped it.
TEST_F(LinkWindow, UntrustedCertificateIsNamed) {
    const QString folder = QString::fromUtf8(ProgramPath(""));
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                              "-keyout", folder + "key.pem", "-out", folder + "cert.pem"});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0)
        << openssl.readAllStandardError().toStdString();
    const uint16_t port = radio_test::RefusingPort();
    QProcess server;
    server.start("openssl", {"s_server", "-quiet", "-accept", QString("127.0.0.1:%1").arg(port), "-cert",
                             folder + "cert.pem", "-key", folder + "key.pem", "-www"});
    ASSERT_TRUE(server.waitForStarted());
    // s_server says nothing when it listens: the first refused connect tells.
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/stream";
    StartWindow();
    QString hint;
    for (int attempt = 0; attempt < 50 && !hint.startsWith("Certificate not trusted: "); ++attempt) {
        form->Label9->SetCaption("");
        form->Label9->SetHint("");
        Type(url + "?" + std::to_string(attempt));
        WaitUntil([&] { return form->Label9->Caption() == "Is not stream music uploaded"; });
        hint = form->Label9->Hint();
        if (hint == "Connection refused") QTest::qWait(100);
    }
    EXPECT_TRUE(hint.startsWith("Certificate not trusted: ") && hint.contains("self-signed certificate"))
        << hint.toStdString();
    EXPECT_EQ(form->RxTrayIcon1->Hint(), hint);
    EXPECT_TRUE(Listed("Error: " + hint)) << ListedLines();
    server.kill();
    server.waitForFinished();
}

}  // namespace
}  // namespace radio_e2e
