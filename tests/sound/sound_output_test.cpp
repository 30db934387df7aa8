// What the real decoder library makes of the window's sound controls: the
// same generated noise is played once as it is and once with the controls
// set, and the two captures of the decoder's output are compared.
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <cmath>
#include <functional>

#include "audio_analysis.h"
#include "captured_sound.h"
#include "controls/slider.h"
#include "widgets/rx_slider.h"
#include "sound_form.h"
#include "xaudio/xaudio_player.h"

namespace {

class SoundOutput : public SoundForm {
protected:
    void SetUp() override {
        SoundForm::SetUp();
        if (!QFile::exists(XAUDIO_PATH)) GTEST_SKIP() << "the decoder library is not built: " << XAUDIO_PATH;
        noise = ProgramPath("noise.wav");
        ASSERT_TRUE(MakeNoise(QFile::decodeName(noise), 1.5));
    }

    // Full wave and master levels, and an empty playlist: nothing plays
    // before the controls are set.
    void StartOnTheRealDecoder(const QByteArray& capture) {
        ini = "[Control]\r\nVolM=100\r\nVol=100\r\n";
        StartOnTheRealDecoderWith(capture);
    }
    // The same with the settings file `ini`; none when it is empty.
    void StartOnTheRealDecoderWith(const QByteArray& capture) {
        if (ini.isEmpty()) QFile::remove(QFile::decodeName(ProgramPath("Corvanel.ini")));
        else WriteProgramFile("Corvanel.ini", ini);
        QFile::remove(QFile::decodeName(ProgramPath("Corvanel.pls")));
        TForm1Setup setup;
        setup.XaudioPath = XAUDIO_PATH;
        setup.NoOutputDevice = true;
        setup.CapturePath = capture;
        ShowForm(setup);
    }

    // Counts the decoder's level reports from now on in levelReports.
    void CountLevelReports() {
        levelReports = 0;
        const auto handler = form->XaudioPlayer->OnNotifyOutputVolume;
        form->XaudioPlayer->OnNotifyOutputVolume = [this, handler](TObject* sender, uint8_t master, uint8_t pcm,
                                                                   uint8_t balance) {
            ++levelReports;
            handler(sender, master, pcm, balance);
        };
    }
    void WaitForLevelReports(int count, const QDeadlineTimer& deadline) {
        while (levelReports < count && !deadline.hasExpired()) QTest::qWait(5);
    }
    int levelReports = 0;

    // Starts the window on the real decoder; once the decoder has answered
    // the start-up's two level commands, `prepare` works the controls, and
    // then the noise is added and played. Returns what the decoder put out,
    // once the noise has played to its end.
    CapturedSound Play(const std::function<void()>& prepare) {
        ini = "[Control]\r\nVolM=100\r\nVol=100\r\n";
        return PlayWith(prepare);
    }
    // The same with the settings file `ini`.
    CapturedSound PlayWith(const std::function<void()>& prepare) {
        const QString capture = QFile::decodeName(ProgramPath(QString("capture%1.wav").arg(++runs).toUtf8()));
        StartOnTheRealDecoderWith(QFile::encodeName(capture));
        bool ended = false;
        const auto stateHandler = form->XaudioPlayer->OnNotifyPlayerState;
        form->XaudioPlayer->OnNotifyPlayerState = [&](TObject* sender, int state) {
            if (state == XA_PLAYER_EOS) ended = true;
            stateHandler(sender, state);
        };
        // Reports still on their way would show the levels before `prepare`.
        CountLevelReports();
        QDeadlineTimer deadline(30000);
        WaitForLevelReports(2, deadline);
        EXPECT_EQ(levelReports, 2);
        form->Label2Click(form.get());
        prepare();
        form->AddAudioFiles({track.isEmpty() ? noise : track});
        form->PlayTrackAt(0);
        while (!ended && !deadline.hasExpired()) QTest::qWait(5);
        EXPECT_TRUE(ended) << "the noise did not play to its end";
        // The capture output always opens: no box.
        EXPECT_TRUE(dialogs->boxes.empty());
        // Deleting the decoder completes the capture file.
        form.reset();
        Form1 = nullptr;
        std::optional<CapturedSound> sound = ReadCapture(capture);
        EXPECT_TRUE(sound.has_value()) << "no capture in " << capture.toStdString();
        return sound.value_or(CapturedSound{});
    }

    // A second of the capture after the level ramps and the filter settled.
    static constexpr size_t kFrom = 11025;
    static constexpr size_t kCount = 44100;
    static bool LongEnough(const CapturedSound& s) { return s.rate == 44100 && s.left.size() >= kFrom + kCount; }

    static double Db(double ratio) { return 10 * std::log10(ratio); }

    QByteArray noise;
    QByteArray track;  // played instead of the noise when set
    QByteArray ini;
    int runs = 0;
};

}  // namespace

TEST_F(SoundOutput, RockPresetRaisesAndLowersTheBandsOfItsRecord) {
    // Quiet enough that Rock's boosts keep it below the limiter's ceiling.
    track = ProgramPath("quiet-noise.wav");
    ASSERT_TRUE(MakeNoise(QFile::decodeName(track), 1.5, 0.05));
    const CapturedSound plain = Play([] {});
    const CapturedSound rock = Play([this] {
        SwitchEqualizer("on");
        QTest::mouseClick(form->Image26, Qt::LeftButton);
        ASSERT_EQ(form->RxSlider8->Value(), 100);
    });
    ASSERT_TRUE(LongEnough(plain) && LongEnough(rock));

    // Entry k of the record acts on k·rate/64 to (k+1)·rate/64, with 12 dB
    // at ±100. Rock puts 15 into entry 1, -59 into 3, -63 into 4, -40 into
    // 5 and 6, 50 into 7 to 10, and 100 from 11 up.
    const struct {
        int entry;
        int value;
    } entries[] = {{1, 15}, {3, -59}, {4, -63}, {6, -40}, {9, 50}, {14, 100}, {25, 100}};
    const double width = 44100.0 / 64;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        const double f0 = (e.entry + 0.3) * width, f1 = (e.entry + 0.7) * width;
        const double before = BandPower(plain.left, kFrom, kCount, plain.rate, f0, f1);
        const double after = BandPower(rock.left, kFrom, kCount, rock.rate, f0, f1);
        ASSERT_GT(before, 0);
        EXPECT_NEAR(Db(after / before), e.value * 12.0 / 100, 1.0);
        const double afterRight = BandPower(rock.right, kFrom, kCount, rock.rate, f0, f1);
        EXPECT_NEAR(Db(afterRight / after), 0, 0.5);
    }
}

TEST_F(SoundOutput, BalanceAtTheLeftEndSilencesTheRightChannelOnly) {
    const CapturedSound plain = Play([] {});
    const CapturedSound left = Play([this] {
        QTest::keyClick(form->BalanceTrackBar, Qt::Key_Home);
        ASSERT_EQ(form->BalanceTrackBar->Value(), 0);
    });
    ASSERT_TRUE(LongEnough(plain) && LongEnough(left));
    const double plainLeft = Rms(plain.left, kFrom, kCount);
    ASSERT_GT(plainLeft, 0.05);
    EXPECT_NEAR(Rms(left.left, kFrom, kCount) / plainLeft, 1.0, 0.02);
    EXPECT_LT(Rms(left.right, kFrom, kCount), plainLeft * 1e-3);
}

TEST_F(SoundOutput, MuteButtonSilencesTheOutput) {
    const CapturedSound plain = Play([] {});
    const CapturedSound muted = Play([this] { QTest::mouseClick(form->Image8, Qt::LeftButton); });
    ASSERT_TRUE(LongEnough(plain) && LongEnough(muted));
    const double level = Rms(plain.left, kFrom, kCount);
    ASSERT_GT(level, 0.05);
    EXPECT_LT(Rms(muted.left, kFrom, kCount), level * 1e-3);
    EXPECT_LT(Rms(muted.right, kFrom, kCount), level * 1e-3);
}

TEST_F(SoundOutput, LowerMasterVolumeScalesBothChannelsDown) {
    const CapturedSound plain = Play([] {});
    const CapturedSound half = Play([this] {
        form->VolumeSlider->SetPosition(50);
        form->VolumeChange(form->VolumeSlider);
    });
    ASSERT_TRUE(LongEnough(plain) && LongEnough(half));
    const double left = Rms(half.left, kFrom, kCount) / Rms(plain.left, kFrom, kCount);
    const double right = Rms(half.right, kFrom, kCount) / Rms(plain.right, kFrom, kCount);
    EXPECT_GT(left, 0.01);
    EXPECT_LT(left, 0.6);
    EXPECT_NEAR(right / left, 1.0, 0.02);
}

TEST_F(SoundOutput, QuickLevelChangesAreAnsweredOnceEach) {
    StartOnTheRealDecoder({});
    CountLevelReports();
    QDeadlineTimer deadline(30000);
    WaitForLevelReports(2, deadline);
    ASSERT_EQ(levelReports, 2);  // the start-up's wave and master levels

    // Two changes of one level before the decoder answers the first.
    form->BalanceTrackBar->SetValue(40);
    form->BalanceTrackBar->SetValue(30);
    WaitForLevelReports(4, deadline);
    // Echoing the stale first answer would start an exchange without end;
    // give one a chance to show.
    QTest::qWait(300);
    EXPECT_EQ(levelReports, 4);
    EXPECT_EQ(form->BalanceTrackBar->Value(), 30);
}

TEST_F(SoundOutput, AFirstStartIsHeardAndStoredLevelsAreUsedAsStored) {
    const CapturedSound full = Play([] {});
    ASSERT_TRUE(LongEnough(full));
    const double fullLevel = Rms(full.left, kFrom, kCount);
    ASSERT_GT(fullLevel, 0.05);
    // The level law is cubic: volume bar 70 with the wave level at 100 is
    // 0.343, about -9 dB.
    const struct {
        const char* ini;
        double db;
    } cases[] = {
        {"", -9.3},
        {"[Control]\r\nVol=50\r\n", -18.1},
        {"[Control]\r\nVolM=50\r\nVol=100\r\n", -18.1},
        {"[Control]\r\nVolM=1\r\nVol=1\r\n", -240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        ini = c.ini;
        const CapturedSound sound = PlayWith([] {});
        ASSERT_TRUE(LongEnough(sound));
        const double level = Rms(sound.left, kFrom, kCount);
        if (c.db < -200) EXPECT_LT(level, fullLevel * 1e-10);
        else EXPECT_NEAR(20 * std::log10(level / fullLevel), c.db, 0.3);
        EXPECT_NEAR(Rms(sound.right, kFrom, kCount), level, level * 0.02 + 1e-12);
    }
}

// The window's presets and its bands at full boost keep headroom: a tone at
// -8 dBFS where the boost is largest comes out with no sample at full scale
// and all that is not the tone at least 60 dB below it.
TEST_F(SoundOutput, PresetsAndFullBandBoostsDoNotClip) {
    struct Case {
        const char* what;
        std::function<void(TForm1&)> set;
        int entry;  // of the record, at whose centre the tone is
    };
    std::vector<Case> cases = {
        {"Default", [](TForm1& f) { QTest::mouseClick(f.Image25, Qt::LeftButton); }, 14},
        {"Rock", [](TForm1& f) { QTest::mouseClick(f.Image26, Qt::LeftButton); }, 14},
        {"Pop", [](TForm1& f) { QTest::mouseClick(f.Image27, Qt::LeftButton); }, 14},
        {"the fourth preset", [](TForm1& f) { QTest::mouseClick(f.Image30, Qt::LeftButton); }, 14},
    };
    // Each band's first entry of the record.
    const int firstEntry[8] = {0, 1, 2, 3, 4, 5, 7, 11};
    TRxSlider* TForm1::*bands[8] = {&TForm1::RxSlider1, &TForm1::RxSlider2, &TForm1::RxSlider3, &TForm1::RxSlider4,
                                    &TForm1::RxSlider5, &TForm1::RxSlider6, &TForm1::RxSlider7, &TForm1::RxSlider8};
    static const char* const names[8] = {"band 1", "band 2", "band 3", "band 4",
                                         "band 5", "band 6", "band 7", "band 8"};
    for (int b = 0; b < 8; ++b)
        cases.push_back({names[b], [slider = bands[b]](TForm1& f) { (f.*slider)->SetValue(100); }, firstEntry[b]});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double frequency = (c.entry + 0.5) * 44100 / 64;
        track = ProgramPath(QString("tone%1.wav").arg(c.entry).toUtf8());
        if (!QFile::exists(QFile::decodeName(track))) {
            ASSERT_TRUE(MakeTone(QFile::decodeName(track), frequency, -8, 1.5));
        }
        const CapturedSound sound = Play([this, &c] {
            SwitchEqualizer("on");
            c.set(*form);
        });
        ASSERT_TRUE(LongEnough(sound));
        for (const std::vector<float>* channel : {&sound.left, &sound.right}) {
            const std::vector<float> x(channel->begin() + kFrom, channel->begin() + kFrom + kCount);
            const auto atFullScale =
                std::count_if(x.begin(), x.end(), [](float v) { return std::abs(v) >= 32767.0f / 32768; });
            const double residual = xa_test::ResidualBelowTone(x, frequency, sound.rate);
            float peak = 0;
            for (float v : x) peak = std::max(peak, std::abs(v));
            RecordProperty(std::string(c.what) + (channel == &sound.left ? " left" : " right"),
                           QString("peak %1 dBFS, residual %2 dB, %3 samples at full scale")
                               .arg(20 * std::log10(peak), 0, 'f', 2)
                               .arg(residual, 0, 'f', 1)
                               .arg(atFullScale)
                               .toStdString());
            EXPECT_EQ(atFullScale, 0);
            EXPECT_LE(residual, -60.0);
            EXPECT_GT(xa_test::ToneAmplitude(x, frequency, sound.rate), 0.01);
        }
    }
}

// Switching the equalizer on costs no level: a tone at -8 dBFS in a band no
// setting raises comes out as loud as with the equalizer off, also with
// Default, whose record raises only the entries above 13 kHz.
TEST_F(SoundOutput, TheEqualizerKeepsTheLevelOfBandsItDoesNotRaise) {
    const double frequency = 1000;
    track = ProgramPath("tone1k.wav");
    ASSERT_TRUE(MakeTone(QFile::decodeName(track), frequency, -8, 1.5));
    const CapturedSound off = Play([] {});
    ASSERT_TRUE(LongEnough(off));
    const std::vector<float> plain(off.left.begin() + kFrom, off.left.begin() + kFrom + kCount);
    const double level = xa_test::ToneAmplitude(plain, frequency, off.rate);
    ASSERT_NEAR(20 * std::log10(level), -8, 0.1);
    const struct {
        const char* what;
        std::function<void(TForm1&)> set;
    } cases[] = {
        {"Default", [](TForm1& f) { QTest::mouseClick(f.Image25, Qt::LeftButton); }},
        {"the lowest band cut", [](TForm1& f) { f.RxSlider1->SetValue(-100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CapturedSound on = Play([this, &c] {
            SwitchEqualizer("on");
            c.set(*form);
        });
        ASSERT_TRUE(LongEnough(on));
        for (const std::vector<float>* channel : {&on.left, &on.right}) {
            const std::vector<float> x(channel->begin() + kFrom, channel->begin() + kFrom + kCount);
            const double db = 20 * std::log10(xa_test::ToneAmplitude(x, frequency, on.rate) / level);
            RecordProperty(std::string(c.what) + (channel == &on.left ? " left" : " right"),
                           QString("%1 dB against the equalizer off").arg(db, 0, 'f', 2).toStdString());
            EXPECT_NEAR(db, 0, 0.5);
        }
    }
}
