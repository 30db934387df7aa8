// playerctl against the real window and decoder, heard through a real
// PulseAudio server: pause silences the player's stream, play brings the
// sound back.
#include <QProcess>
#include <cmath>
#include <cstring>
#include <string>

#include "ffmpeg_media.h"
#include "form_fixture.h"
#include "app/desktop_remote.h"
#include "mpris/mpris_service.h"
#include "widgets/application.h"
#include "private_bus.h"
#include "pulse_server.h"

namespace {

void Playerctl(const QStringList& args) {
    QProcess p;
    p.start("playerctl", QStringList{"-p", "corvanel"} + args);
    // The window that has to answer lives in this same process, so the wait keeps events running;
    // a blocking wait would leave the request unanswered. After 10 seconds it gives up without
    // reporting a failure.
    SpinUntil([&] { return p.state() == QProcess::NotRunning; }, 10000);
}

// The RMS level (full scale 1.0) of what the null sink plays for this long;
// -1 when nothing could be recorded.
double RecordedLevel(double seconds) {
    QProcess parec;
    parec.start("parec", {"--device=test_sink.monitor", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                          "--latency-msec=20"});
    // A frame is two channels of two bytes, so one second asks for 44100 * 4 = 176400 bytes.
    const qint64 wanted = qint64(seconds * 44100) * 4;
    QByteArray bytes;
    SpinUntil([&] {
        bytes += parec.readAllStandardOutput();
        return bytes.size() >= wanted;
    });
    parec.kill();
    parec.waitForFinished(2000);
    double sum = 0;
    if (bytes.size() < wanted) return -1;
    // Counts the samples of both channels together, two bytes each: 176400 bytes make 88200 values
    // under one common mean.
    const qint64 n = wanted / 2;
    for (qint64 i = 0; i < n; ++i) {
        int16_t v;
        std::memcpy(&v, bytes.constData() + 2 * i, 2);
        sum += double(v) * v;
    }
    return n ? std::sqrt(sum / double(n)) / 32768.0 : -1;
}

class HeardThroughPulseAudio : public FormTest {};

TEST_F(HeardThroughPulseAudio, PauseSilencesAndPlayResumes) {
    const QByteArray tone = ProgramPath("tone.mp3");
    const std::string wave = test_media::SineOf(0.5, 1000);
    ASSERT_TRUE(test_media::Generate(test_media::Expressions({wave, wave}, 44100, 30),
                                     {"-c:a", "libmp3lame", "-b:a", "128k"}, tone.toStdString()));
    WriteProgramFile("Corvanel.pls", tone + "\r\n");
    WriteProgramFile("Corvanel.ini", "[Control]\r\nVol=100\r\nVolM=100\r\n");
    TForm1Setup setup;
    setup.XaudioPath = XAUDIO_PATH;
    ShowForm(setup);
    auto* service = ServeDesktopRemote(*form);
    ASSERT_FALSE(service->BusName().isEmpty());
    // Tells the state by comparing the shown bitmap with those of the reference images: Image33
    // while playing, Image34 while paused.
    const auto showing = [&](TImage* TForm1::*picture) {
        return form->Image32->Picture().Bitmap() == ((*form).*picture)->Picture().Bitmap();
    };
    // The picture alone could change before any sound flows, so the position must also have passed
    // one second.
    ASSERT_TRUE(
        SpinUntil([&] { return showing(&TForm1::Image33) && service->PositionMicroseconds() > 1000000; }, 15000));

    // A 0.5 tone on both channels has an RMS of about 0.35.
    EXPECT_GT(RecordedLevel(1.0), 0.1);

    Playerctl({"pause"});
    ASSERT_TRUE(SpinUntil([&] { return showing(&TForm1::Image34); }, 15000));
    // The condition is never true, so this simply lets 300 ms pass with events running, time for
    // sound already queued to drain before the recording.
    SpinUntil([] { return false; }, 300);
    const double paused = RecordedLevel(1.0);
    // A failed recording returns -1, which would pass the upper limit below as silence.
    EXPECT_GE(paused, 0.0);
    EXPECT_LT(paused, 0.001);

    Playerctl({"play"});
    ASSERT_TRUE(SpinUntil([&] { return showing(&TForm1::Image33); }, 15000));
    SpinUntil([] { return false; }, 300);
    EXPECT_GT(RecordedLevel(1.0), 0.1);
}

}  // namespace

int main(int argc, char** argv) {
    PrivateBus bus;
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    PulseServer server;
    if (!bus.Running() || !server.Running()) {
        fprintf(stderr, "the session bus or the PulseAudio server did not start\n");
        return 1;
    }
    // Qt chooses its platform when the application object is built, so this has to come before it.
    // The servers above likewise come first, since the form and its child processes inherit their
    // environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    app.SetTitle(AppTitle);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
