// Every format the player accepts, played by the real decoder library under
// the real window: the file is taken, its tone is heard, and the title strip
// shows its stream parameters (the real average bit rate for lossless ones).
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include "format_media.h"
#include "form_fixture.h"
#include "xaudio/xaudio_player.h"

namespace {

class DecodedFormats : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        if (!QFile::exists(XAUDIO_PATH)) GTEST_SKIP() << "the decoder library is not built: " << XAUDIO_PATH;
    }

    // Plays `path` to its end in a window of its own; returns the capture.
    CapturedSound PlayToTheEnd(const QByteArray& path, const QByteArray& capture) {
        QFile::remove(QFile::decodeName(ProgramPath("Corvanel.pls")));
        // Full wave and master levels: the tones are measured as made.
        WriteProgramFile("Corvanel.ini", "[Control]\r\nVolM=100\r\nVol=100\r\n");
        TForm1Setup setup;
        setup.XaudioPath = XAUDIO_PATH;
        setup.NoOutputDevice = true;
        setup.CapturePath = capture;
        ShowForm(setup);
        bool ended = false;
        const auto stateHandler = form->XaudioPlayer->OnNotifyPlayerState;
        form->XaudioPlayer->OnNotifyPlayerState = [&](TObject* sender, int state) {
            if (state == XA_PLAYER_EOS) ended = true;
            stateHandler(sender, state);
        };
        EXPECT_EQ(form->AddAudioFiles({path}), 0);
        form->PlayTrackAt(0);
        QDeadlineTimer deadline(30000);
        while (!ended && !deadline.hasExpired()) QTest::qWait(5);
        EXPECT_TRUE(ended) << "did not play to its end";
        parameters = form->StreamParametersText->Caption();
        form.reset();
        Form1 = nullptr;
        return ReadCapture(QFile::decodeName(capture)).value_or(CapturedSound{});
    }

    QString parameters;
};

}  // namespace

TEST_F(DecodedFormats, EachAcceptedFormatPlaysWithItsStreamParameters) {
    constexpr double kSeconds = 2.0;
    const QRegularExpression shape("^(\\d+) Hz, (\\d+) Ch, (\\d+) kbps$");
    int frequency = 400;
    for (const AudioKind& kind : AudioKinds()) {
        SCOPED_TRACE(kind.extension);
        frequency += 100;
        const int rate = QByteArray(kind.extension) == "opus" ? 48000 : 44100;
        const QByteArray path = ProgramPath((QByteArray("tone.") + kind.extension).toUpper().constData());
        ASSERT_TRUE(MakeTone(QFile::decodeName(path), kind, frequency, rate, kSeconds));
        const QByteArray capture = ProgramPath((QByteArray("cap-") + kind.extension + ".wav").constData());
        const CapturedSound sound = PlayToTheEnd(path, capture);
        EXPECT_EQ(TonesHeard(sound, {frequency - 50, frequency, frequency + 50}), std::vector<int>{frequency});

        const QRegularExpressionMatch m = shape.match(parameters);
        ASSERT_TRUE(m.hasMatch()) << parameters.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), rate);
        EXPECT_EQ(m.captured(2).toInt(), 2);
        const int kbps = m.captured(3).toInt();
        if (kind.averageRate) {
            const double average = double(QFileInfo(QFile::decodeName(path)).size()) * 8 / kSeconds / 1000;
            EXPECT_NEAR(kbps, average, average * 0.05) << parameters.toStdString();
        } else {
            const int nominal = kind.codec[kind.codec.indexOf("-b:a") + 1].chopped(1).toInt();
            EXPECT_NEAR(kbps, nominal, nominal * 0.1) << parameters.toStdString();
        }
    }
}
