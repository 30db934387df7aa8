// The real decoder library under the real window: a saved list of three
// generated MP3s with continuous play plays through and wraps around.
#include <QElapsedTimer>

#include "ffmpeg_media.h"
#include "form_fixture.h"

namespace {

class EndToEnd : public FormTest {};

}  // namespace

TEST_F(EndToEnd, ContinuousPlayGoesThroughTheListAndWraps) {
    QByteArray list;
    for (int i = 0; i < 3; ++i) {
        const QByteArray path = ProgramPath(QString("tone %1.mp3").arg(i).toUtf8().constData());
        ASSERT_TRUE(test_media::Generate(test_media::Sine(440 * (i + 1), 44100, 0.6),
                                         {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"}, path.toStdString()));
        list += path + "\r\n";
    }
    WriteProgramFile("Corvanel.pls", list);
    WriteProgramFile("Corvanel.ini", "[Equalizer]\r\nLide=1\r\n");

    TForm1Setup setup;
    setup.XaudioPath = XAUDIO_PATH;
    setup.NoOutputDevice = true;
    ShowForm(setup);
    ASSERT_EQ(form->Image39->Tag(), 1);

    // Follow the rows the window selects as each track ends and the next opens.
    std::vector<int> rows{form->ListBox2->ItemIndex()};
    bool sawPlaying = false;
    QElapsedTimer clock;
    clock.start();
    while (rows.size() < 5 && clock.elapsed() < 60000) {
        Deliver();
        if (form->Label9->Caption() == "Corvanel Playing...") sawPlaying = true;
        const int row = form->ListBox2->ItemIndex();
        if (row != rows.back()) rows.push_back(row);
    }
    EXPECT_TRUE(sawPlaying);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_TRUE(form->SongName->Caption().startsWith("Corvanel v1.0 (Vezodidi) - "));
    EXPECT_TRUE(dialogs->boxes.empty() || dialogs->boxes.front().text == "No Wave Devices to open");
}
