// The real decoder library under the window, on the private bus: a file on
// a server that serves ranges has its length and is sought by SetPosition
// to the tone of that place; a station stays unseekable.
#include <QDBusObjectPath>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio_analysis.h"
#include "ffmpeg_media.h"
#include "mpris_fixture.h"
#include "radio_server.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The tone that sounds loudest in each tenth of a second: 440, 660 or 880
// Hz, 0 where nothing does.
std::vector<int> TonesByTenths(const xa_test::Audio& out) {
    const std::vector<float> left = out.Channel(0);
    const size_t step = size_t(out.rate) / 10;
    std::vector<int> tones;
    for (size_t at = 0; at + step <= left.size(); at += step) {
        const std::vector<float> part(left.begin() + std::ptrdiff_t(at), left.begin() + std::ptrdiff_t(at + step));
        int best = 0;
        double loudest = 0.05;
        for (const int tone : {440, 660, 880}) {
            const double amplitude = xa_test::ToneAmplitude(part, tone, out.rate);
            if (amplitude > loudest) {
                loudest = amplitude;
                best = tone;
            }
        }
        tones.push_back(best);
    }
    return tones;
}

class HttpSeekOnTheBus : public RealDecoderOnTheBus {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // 440 Hz until 0:40, then 880 Hz; the station sends 660 Hz.
        const std::string e =
            "if(lt(t\\,40)\\," + test_media::SineOf(0.4, 440) + "\\," + test_media::SineOf(0.4, 880) + ")";
        const std::string station_tone = test_media::SineOf(0.4, 660);
        const std::string song = ProgramPath("song.mp3").toStdString();
        const std::string station = ProgramPath("station.mp3").toStdString();
        ASSERT_TRUE(test_media::Generate(test_media::Expressions({e, e}, 44100, 60),
                                         {"-c:a", "libmp3lame", "-b:a", "128k"}, song));
        ASSERT_TRUE(test_media::Generate(test_media::Expressions({station_tone, station_tone}, 44100, 10),
                                         {"-c:a", "libmp3lame", "-b:a", "128k"}, station));
        server.SetRoute("/song.mp3", {.body = ReadFile(song), .ranges = true});
        const std::string bytes = ReadFile(station);
        server.SetAudio(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        server.Start();
        WriteProgramFile("Corvanel.pls",
                         QByteArray::fromStdString(server.Url("/song.mp3") + "\r\n" + server.Url("/station") + "\r\n"));
        ShowServed(ProgramPath("capture.wav"));
    }
    static bool WaitFor(const std::function<bool()>& done) { return BusClient::WaitFor(done, 20000); }
    QVariantMap Metadata() { return client->Get(kPlayer, "Metadata").toMap(); }

    radio_test::RadioServer server;
};

TEST_F(HttpSeekOnTheBus, AFileOnARangeServerIsSoughtByPositionAndAStationIsNot) {
    ASSERT_TRUE(WaitFor([&] { return client->Get(kPlayer, "CanSeek").toBool(); }));
    // The length to the millisecond follows the whole seconds; either is
    // the minute to within the encoder's padding.
    EXPECT_NEAR(Metadata().value("mpris:length").toLongLong(), 60000000, 50000);
    EXPECT_EQ(form->DurationText->Caption(), "00:01:00");
    ASSERT_TRUE(WaitFor([&] { return service->PositionMicroseconds() > 300000; }));
    const QString id = Metadata().value("mpris:trackid").toString();
    const QDBusMessage reply =
        client->Call(kPlayer, "SetPosition", {QVariant::fromValue(QDBusObjectPath(id)), qlonglong(40000000)});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_TRUE(WaitFor([&] { return service->PositionMicroseconds() >= 41000000; }));

    client->Call(kPlayer, "Next");
    // The station's own time: from its start, and on.
    ASSERT_TRUE(WaitFor([&] { return service->PositionMicroseconds() < 5000000; }));
    ASSERT_TRUE(WaitFor([&] { return service->PositionMicroseconds() > 1000000; }));
    EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
    EXPECT_FALSE(client->Get(kPlayer, "CanSeek").toBool());
    EXPECT_FALSE(Metadata().contains("mpris:length"));
    const QString station = Metadata().value("mpris:trackid").toString();
    client->Call(kPlayer, "SetPosition", {QVariant::fromValue(QDBusObjectPath(station)), qlonglong(40000000)});
    client->Barrier();
    EXPECT_LT(service->PositionMicroseconds(), 10000000);
    CloseForm();

    // Heard: the start, the second after 0:40, then the station; nothing of
    // before 0:40 once its tone came.
    const std::vector<int> tones = TonesByTenths(xa_test::ReadWav(ProgramPath("capture.wav").toStdString()));
    const auto high = std::find(tones.begin(), tones.end(), 880);
    ASSERT_NE(high, tones.end());
    EXPECT_EQ(tones.front() == 0 ? 440 : tones.front(), 440);
    const auto station_start = std::find(high, tones.end(), 660);
    EXPECT_GE(std::count(high, station_start, 880), 8) << "a second of the tone after 0:40";
    EXPECT_EQ(std::count(high, tones.end(), 440), 0);
    EXPECT_GE(std::count(station_start, tones.end(), 660), 5) << ::testing::PrintToString(tones);
}

}  // namespace
