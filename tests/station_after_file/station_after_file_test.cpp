// A station opened after a file, in the real window on a display of its
// own: it shows what a station opened at a fresh start shows, not the
// file's length, and the keys do not seek it by that length.
#include <QTest>

#include "ffmpeg_media.h"
#include "form_fixture.h"
#include "generated_mp3.h"
#include "model/player_state.h"
#include "private_display.h"
#include "radio_server.h"

namespace {

class StationAfterFile : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        station.SetAudio(GeneratedMp3());
        ASSERT_NE(station.Start(), 0);
        minute = ProgramPath("minute.mp3");
        ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 60), {"-c:a", "libmp3lame", "-b:a", "64k"},
                                         minute.toStdString()));
    }
    void StartOnTheRealDecoder() {
        TForm1Setup setup;
        setup.XaudioPath = XAUDIO_PATH;
        ShowForm(setup);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    static bool WaitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired()) QTest::qWait(10);
        return done();
    }
    // Types the station's address and waits until a second of it was heard.
    void OpenTheStation() {
        const QByteArray address = QByteArray::fromStdString(station.Url("/stream"));
        form->Edit1->SetText(QString::fromUtf8(address));
        ASSERT_TRUE(WaitUntil([&] {
            return form->State->Name() == address && form->State->IsPlaying() && form->State->ElapsedMs() >= 1000;
        }));
    }

    radio_test::RadioServer station;
    QByteArray minute;
};

TEST_F(StationAfterFile, ShowsTheLengthLabelOfAStationOpenedAtAFreshStart) {
    StartOnTheRealDecoder();
    OpenTheStation();
    const QString atAFreshStart = form->DurationText->Caption();
    CloseForm();

    WriteProgramFile("Corvanel.pls", minute + "\r\n");
    StartOnTheRealDecoder();
    form->ListBox2->SetItemIndex(0);
    form->ListBox2DblClick(form->ListBox2);
    ASSERT_TRUE(WaitUntil([&] { return form->DurationText->Caption() == "00:01:00"; }));
    OpenTheStation();
    EXPECT_EQ(form->DurationText->Caption(), atAFreshStart);
    EXPECT_EQ(form->State->LengthMs(), 0);
}

}  // namespace

int main(int argc, char** argv) { return RunTestsOnAPrivateDisplay(argc, argv); }
