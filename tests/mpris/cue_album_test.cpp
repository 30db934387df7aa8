// A single-file album with its cue sheet, given on the command line, played
// by the real decoder and read over the private bus: each track is told as
// the sheet names it, with its own length; Next goes to the next track of
// the sheet, and continuous play runs from one track into the next without
// a hole, as the capture of the sound chain's output shows.
#include <QFile>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio_analysis.h"
#include "command_line/open_arguments.h"
#include "ffmpeg_media.h"
#include "model/player_state.h"
#include "mpris_fixture.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTones[] = {440, 660, 880};
// 10 ms: fine enough to find a hole's place, long enough to tell the tones.
constexpr size_t kBlock = kRate / 100;

class CueAlbum : public RealDecoderOnTheBus {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // Three 8 s tones in one file, as a ripper writes an album, encoded
        // with the reference FLAC encoder.
        const std::string wav = ProgramPath("album.wav").toStdString();
        std::vector<std::string> args;
        for (double tone : kTones) {
            args.insert(args.end(), {"-f", "lavfi", "-i", test_media::Sine(tone, kRate, 8)});
        }
        args.insert(args.end(),
                    {"-filter_complex", "[0][1][2]concat=n=3:v=0:a=1,volume=4", "-ac", "2", "-c:a", "pcm_s16le"});
        ASSERT_TRUE(test_media::Ffmpeg(args, wav));
        const std::string command =
            "flac --silent --force -o '" + ProgramPath("album.flac").toStdString() + "' '" + wav + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        QFile::remove(QString::fromStdString(wav));
        WriteProgramFile("album.cue",
                         "PERFORMER \"The Testers\"\r\nTITLE \"Three Tones\"\r\nFILE \"album.flac\" WAVE\r\n"
                         "  TRACK 01 AUDIO\r\n    TITLE \"Low\"\r\n    INDEX 01 00:00:00\r\n"
                         "  TRACK 02 AUDIO\r\n    TITLE \"Middle\"\r\n    INDEX 01 00:08:00\r\n"
                         "  TRACK 03 AUDIO\r\n    TITLE \"High\"\r\n    INDEX 01 00:16:00\r\n");
        ShowServed(ProgramPath("capture.wav"));
    }
    // The track titled so plays, and its start has been heard for a while.
    bool Plays(const QString& title) {
        return BusClient::WaitFor(
            [&] {
                const QVariantMap m = client->Get(kPlayer, "Metadata").toMap();
                return m.value("xesam:title") == title && form->State->IsPlaying() && form->State->ElapsedMs() >= 700;
            },
            15000);
    }
    // Which tone each 10 ms of the capture's left channel holds: its index
    // in kTones, or -1 for silence.
    static std::vector<int> TonesOf(const std::vector<float>& left) {
        std::vector<int> tones;
        for (size_t at = 0; at + kBlock <= left.size(); at += kBlock) {
            const std::vector<float> block(left.begin() + long(at), left.begin() + long(at + kBlock));
            int best = -1;
            double loudest = 0.05;
            for (int i = 0; i < 3; ++i) {
                const double a = xa_test::ToneAmplitude(block, kTones[i], kRate);
                if (a > loudest) loudest = a, best = i;
            }
            tones.push_back(best);
        }
        return tones;
    }
};

}  // namespace

TEST_F(CueAlbum, TracksAreToldAsTheSheetNamesThemAndJoinWithoutAHole) {
    form->Image39Click(form->Image39);  // continuous play on
    EXPECT_EQ(OpenArguments(*form, {ProgramPath("album.cue")}), std::vector<QByteArray>{});
    ASSERT_TRUE(Plays("Low"));
    QVariantMap metadata = client->Get(kPlayer, "Metadata").toMap();
    EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"The Testers"});
    EXPECT_EQ(metadata.value("xesam:album").toString(), "Three Tones");
    EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 8000000);
    EXPECT_EQ(metadata.value("xesam:trackNumber").toInt(), 1);

    client->Call(kPlayer, "Next");
    ASSERT_TRUE(Plays("Middle"));
    metadata = client->Get(kPlayer, "Metadata").toMap();
    EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 8000000);
    EXPECT_EQ(form->TimecodeText->Caption().left(8), "00:00:00") << "the time is the track's own";
    // The last second and a half of the second track, then on into the third.
    client->Call(kPlayer, "SetPosition",
                 {QVariant::fromValue(QDBusObjectPath(TrackIdPath(form->State->Track()))), qlonglong(6500000)});
    ASSERT_TRUE(Plays("High"));
    metadata = client->Get(kPlayer, "Metadata").toMap();
    EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 8000000);
    EXPECT_EQ(metadata.value("xesam:trackNumber").toInt(), 3);
    CloseForm();

    const xa_test::Audio captured = xa_test::ReadWav(ProgramPath("capture.wav").toStdString());
    ASSERT_EQ(captured.rate, kRate);
    const std::vector<float> left = captured.Channel(0);
    const std::vector<int> tones = TonesOf(left);
    // Heard in the order played, each at its own tone.
    std::vector<int> order;
    for (int t : tones)
        if (t >= 0 && (order.empty() || order.back() != t)) order.push_back(t);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // Around the join of the second and third tracks, not a millisecond of
    // silence: the tones' own zero crossings last a sample.
    size_t join = 0;
    for (size_t i = 1; i < tones.size() && join == 0; ++i)
        if (tones[i] == 2 && tones[i - 1] != 2) join = i * kBlock;
    ASSERT_GT(join, kBlock * 50);
    size_t run = 0, longest = 0;
    for (size_t i = join - kBlock * 50; i < std::min(left.size(), join + kBlock * 50); ++i) {
        run = std::abs(left[i]) < 1e-3f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, size_t(kRate / 1000)) << "a hole of " << longest << " samples at " << join;
}
