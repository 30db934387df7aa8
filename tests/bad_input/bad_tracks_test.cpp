// Tracks that are no music, under the real window with the real decoder
// (no output device): the window says "Is not stream music uploaded" and
// stays usable, as the next good track shows. A good track's states can
// pass within one delivery, so its opening is read from the track counter,
// which only an opened input sets.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>

#include "app/form_fixture.h"
#include "damaged_media.h"

namespace {

using bad_input::MakeTone;

class BadTrack : public FormTest {
protected:
    void StartWithRealDecoder(const std::vector<QByteArray>& tracks) {
        QByteArray list;
        for (const QByteArray& t : tracks) list += t + "\r\n";
        WriteProgramFile("Corvanel.pls", list);
        TForm1Setup setup;
        setup.XaudioPath = XAUDIO_PATH;
        setup.NoOutputDevice = true;
        ShowForm(setup);
        Deliver();
    }
    // Polls the window until the label shows the text.
    bool Becomes(TLabel* label, const QString& text) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            Deliver();
            if (label->Caption() == text) return true;
        }
        return false;
    }
};

struct Case {
    const char* name;
    std::function<bool(const QString& path)> make;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BadTrackCase : public BadTrack, public ::testing::WithParamInterface<Case> {};

TEST_P(BadTrackCase, IsRefusedAndTheNextTrackPlays) {
    const QByteArray bad = ProgramPath(GetParam().name);
    ASSERT_TRUE(GetParam().make(QFile::decodeName(bad)));
    const QByteArray good = ProgramPath("good.wav");
    ASSERT_TRUE(MakeTone(QFile::decodeName(good), 0.5));
    StartWithRealDecoder({bad, good});

    const QString counterBefore = form->Label8->Caption();
    form->PlayTrackAt(0);
    EXPECT_TRUE(Becomes(form->Label9, "Is not stream music uploaded")) << form->Label9->Caption().toStdString();
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
    EXPECT_EQ(form->Label8->Caption(), counterBefore);
    form->PlayTrackAt(1);
    EXPECT_TRUE(Becomes(form->Label8, "  2/2")) << form->Label8->Caption().toStdString();
    EXPECT_NE(form->Label9->Caption(), "Is not stream music uploaded");
    for (const ShownBox& box : dialogs->boxes) EXPECT_EQ(box.text, "No Wave Devices to open");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadTrackCase,
    ::testing::Values(Case{"binary.mp3", bad_input::MakeJunk},
                      Case{"empty.mp3", [](const QString& p) { return QFile(p).open(QIODevice::WriteOnly); }},
                      Case{"header_only.wav",
                           [](const QString& p) { return MakeTone(p, 0.5) && bad_input::Truncate(p, 30); }},
                      Case{"folder.mp3", [](const QString& p) { return QDir().mkpath(p); }},
                      Case{"vanished.mp3", [](const QString& p) { return MakeTone(p, 0.5) && QFile::remove(p); }}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '.') c = '_';
        return name;
    });

}  // namespace
