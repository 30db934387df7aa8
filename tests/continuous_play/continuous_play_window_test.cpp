// Continuous play as it is heard: the real window on the real decoder
// library plays two tracks cut from one 440 Hz sine through a PulseAudio
// server of the test's own, whose null sink is recorded. The recording must
// hold one unbroken sine, and the window must name the second track when it
// is heard, not when it is decoded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/unit1.h"
#include "ffmpeg_media.h"
#include "widgets/dialogs.h"
#include "xaudio/xaudio_player.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

bool Run(const QString& program, const QStringList& args, int ms = 30000) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(ms) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The 440 Hz sine at half scale in both channels, OFFSET seconds on.
std::string Sine(double offset, int rate, double seconds) {
    const std::string wave = test_media::SineOf(0.5, 440, offset);
    return test_media::Expressions({wave, wave}, rate, seconds);
}

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Message boxes are answered at once; the test never shows one.
class NoDialogs : public TDialogService {
public:
    FileDialogAnswer ExecuteFileDialog(const FileDialogRequest&) override { return {}; }
    int MessageBox(const QString& text, const QString&, TMsgDlgType, unsigned) override {
        boxes << text;
        return mrOk;
    }
    QStringList boxes;
};

// A PulseAudio server with a null sink as its default, reached through
// PULSE_SERVER by the decoder's SDL, for the life of one test.
class SoundServer {
public:
    bool Start(const QString& folder) {
        runtime_ = folder + "/runtime";
        QDir().mkpath(runtime_ + "/pulse");
        QFile::setPermissions(runtime_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(runtime_ + "/pulse", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime_.toUtf8());
        qputenv("PULSE_RUNTIME_PATH", (runtime_ + "/pulse").toUtf8());
        qputenv("HOME", folder.toUtf8());
        if (!Run("pulseaudio", {"-n", "--daemonize=yes", "--exit-idle-time=-1", "--load=module-native-protocol-unix",
                                "--load=module-null-sink sink_name=joined rate=44100 channels=2"}))
            return false;
        started_ = true;
        qputenv("PULSE_SERVER", ("unix:" + runtime_ + "/pulse/native").toUtf8());
        QElapsedTimer waited;
        waited.start();
        while (!Run("pactl", {"info"}, 2000))
            if (waited.elapsed() > 10000) return false;
        return Run("pactl", {"set-default-sink", "joined"});
    }
    ~SoundServer() {
        if (!started_) return;
        QFile pid(runtime_ + "/pulse/pid");
        if (!pid.open(QIODevice::ReadOnly)) return;
        Run("kill", {QString::fromLatin1(pid.readAll()).trimmed()});
        // Gone once it has removed its pid file; its folder goes after it.
        QElapsedTimer waited;
        waited.start();
        while (pid.exists() && waited.elapsed() < 5000) QTest::qWait(10);
    }

private:
    QString runtime_;
    bool started_ = false;
};

// The left channel of raw 16-bit stereo frames.
std::vector<float> LeftChannel(const QByteArray& bytes) {
    std::vector<float> left;
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
        int16_t v;
        std::memcpy(&v, bytes.constData() + i, 2);
        left.push_back(static_cast<float>(v) / 32768.0f);
    }
    return left;
}

struct Case {
    const char* name;
    bool smooth;  // no step larger than the sine's own anywhere
};
// The listed name of a case: its pair, not the bytes of the record.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ContinuousPlayWindow : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::exists(XAUDIO_PATH)) << XAUDIO_PATH;
        // A folder of its own: the server's address may hold no space.
        ASSERT_TRUE(soundDir.isValid());
        ASSERT_TRUE(server.Start(soundDir.path())) << "PulseAudio did not start";
        SetDialogService(std::unique_ptr<TDialogService>(dialogs = new NoDialogs));
    }
    void TearDown() override {
        if (form) form->close();
        form.reset();
        Form1 = nullptr;
        SetDialogService(nullptr);
    }

    // Two files that continue one sine: cut from one 6 s file (wav, mp3),
    // or written at 44.1 and 48 kHz with the phase carried over (rate).
    QStringList MakeTracks(const QString& name) {
        const QString a = dir.filePath(name + "-a"), b = dir.filePath(name + "-b");
        if (name == "rate") {
            EXPECT_TRUE(test_media::Generate(Sine(0, kRate, 3), {"-c:a", "pcm_s16le"}, Local(a + ".wav")));
            EXPECT_TRUE(test_media::Generate(Sine(3, 48000, 3), {"-c:a", "pcm_s16le"}, Local(b + ".wav")));
            return {a + ".wav", b + ".wav"};
        }
        const QString whole = dir.filePath("whole.wav");
        EXPECT_TRUE(test_media::Generate(Sine(0, kRate, 6), {"-c:a", "pcm_s16le"}, Local(whole)));
        const QString ext = name == "mp3" ? ".mp3" : ".wav";
        const std::vector<std::string> codec = name == "mp3"
                                                   ? std::vector<std::string>{"-c:a", "libmp3lame", "-b:a", "192k"}
                                                   : std::vector<std::string>{"-c:a", "pcm_s16le"};
        const auto cut = [&](const char* trim, const QString& out) {
            std::vector<std::string> args{"-i", Local(whole), "-af", trim};
            args.insert(args.end(), codec.begin(), codec.end());
            return test_media::Ffmpeg(args, Local(out));
        };
        EXPECT_TRUE(cut("atrim=end_sample=132300", a + ext));
        EXPECT_TRUE(cut("atrim=start_sample=132300", b + ext));
        return {a + ext, b + ext};
    }

    void StartWindow(const QStringList& tracks) {
        QFile pls(dir.filePath("Corvanel.pls"));
        ASSERT_TRUE(pls.open(QIODevice::WriteOnly));
        pls.write(QFile::encodeName(tracks[0]) + "\r\n" + QFile::encodeName(tracks[1]) + "\r\n");
        pls.close();
        QFile ini(dir.filePath("Corvanel.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Control]\r\nVolM=100\r\nVol=100\r\n[Equalizer]\r\nLide=1\r\n");
        ini.close();
        TForm1Setup setup;
        setup.ProgramFile = QFile::encodeName(dir.filePath("corvanel"));
        setup.XaudioPath = XAUDIO_PATH;
        form = std::make_unique<TForm1>(setup);
        Form1 = form.get();
        auto state = form->XaudioPlayer->OnNotifyPlayerState;
        form->XaudioPlayer->OnNotifyPlayerState = [this, state](TObject* sender, int value) {
            if (value == XA_PLAYER_EOS) ++ends;
            state(sender, value);
        };
        form->show();
    }

    QTemporaryDir dir;
    QTemporaryDir soundDir{QDir::tempPath() + "/corvanel-sound-XXXXXX"};
    SoundServer server;
    NoDialogs* dialogs = nullptr;
    std::unique_ptr<TForm1> form;
    QElapsedTimer clock;
    int ends = 0;
};

TEST_P(ContinuousPlayWindow, TwoHalvesOfOneSinePlayAsOneAndTheDisplaysFollowTheSound) {
    const QStringList tracks = MakeTracks(GetParam().name);
    // The sink's sound as it comes, with when each piece came: the time a
    // sample was heard, give or take the recorder's 20 ms. Attached two
    // seconds before, so that the idle sink does not sleep.
    clock.start();
    QByteArray recording;
    std::vector<std::pair<qsizetype, qint64>> arrivals;  // bytes so far, ms
    QProcess recorder;
    QObject::connect(&recorder, &QProcess::readyReadStandardOutput, [&] {
        recording += recorder.readAllStandardOutput();
        arrivals.emplace_back(recording.size(), clock.elapsed());
    });
    recorder.start("parec", {"-d", "joined.monitor", "--latency-msec=20", "--raw", "--rate=44100", "--channels=2",
                             "--format=s16le"});
    ASSERT_TRUE(recorder.waitForStarted());
    QTest::qWait(2000);

    StartWindow(tracks);
    const QString second = "Corvanel v1.0 (Vezodidi) - " + form->TrackPaths.Text(1);
    std::optional<qint64> title, counter, time;
    while (clock.elapsed() < 15000 && !(title && ends >= 2)) {
        QTest::qWait(1);
        if (!title && form->SongName->Caption() == second) {
            title = clock.elapsed();
            // The second track is the last to play: its end is as before.
            form->Image39Click(form.get());
        }
        if (!counter && form->Label8->Caption() == "  2/2") counter = clock.elapsed();
        if (!time && title && form->TimecodeText->Caption() == "00:00:00") time = clock.elapsed();
    }
    EXPECT_EQ(ends, 2);
    QTest::qWait(500);
    recorder.terminate();
    ASSERT_TRUE(recorder.waitForFinished(5000));
    recording += recorder.readAllStandardOutput();
    EXPECT_TRUE(dialogs->boxes.isEmpty()) << dialogs->boxes.join(" | ").toStdString();

    ASSERT_TRUE(title && counter && time) << "the second track was not shown";

    const std::vector<float> left = LeftChannel(recording);
    size_t first = 0, last = left.size();
    while (first < left.size() && std::abs(left[first]) < 0.05f) ++first;
    while (last > first && std::abs(left[last - 1]) < 0.05f) --last;
    ASSERT_GT(last - first, size_t(kRate)) << "nothing was heard";
    // Told with the sound: the displays switch within 50 ms of when the
    // second track's first sample reached the sink.
    const qsizetype boundary = static_cast<qsizetype>(first + 3 * kRate) * 4;
    std::optional<qint64> heard;
    for (const auto& [bytes, ms] : arrivals)
        if (!heard && bytes > boundary) heard = ms;
    ASSERT_TRUE(heard);
    EXPECT_NEAR(*title, *heard, 50) << "title line";
    EXPECT_NEAR(*counter, *heard, 50) << "counter";
    EXPECT_NEAR(*time, *heard, 50) << "time";
    // One tone of the length of both tracks: no hole, nothing left out.
    EXPECT_NEAR(static_cast<double>(last - first) / kRate, 6.0, 0.003);
    // No hole of more than a millisecond: the sine stays under a fiftieth
    // of full scale for less than a sample at each zero crossing.
    size_t quiet = 0, longest = 0, longest_at = 0;
    for (size_t i = first; i < last; ++i) {
        quiet = std::abs(left[i]) < 0.02f ? quiet + 1 : 0;
        if (quiet > longest) longest = quiet, longest_at = i;
    }
    EXPECT_LE(longest, 3u) << "a hole of " << longest << " samples ending at " << (longest_at - first)
                           << " after the start";
    if (!GetParam().smooth) return;
    const float sine_step = static_cast<float>(0.5 * 2 * kPi * 440 / kRate + 3.0 / 32768);
    size_t steps = 0, step_at = 0;
    for (size_t i = first; i + 1 < last; ++i)
        if (std::abs(left[i + 1] - left[i]) > sine_step && steps++ == 0) step_at = i - first;
    EXPECT_EQ(steps, 0u) << "first at " << step_at << " after the start";
}

INSTANTIATE_TEST_SUITE_P(Pairs, ContinuousPlayWindow,
                         ::testing::Values(Case{"wav", true}, Case{"mp3", false}, Case{"rate", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
