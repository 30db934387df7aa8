// The memory-load readout and the peak meter's preparation.
#include <QDir>
#include <QElapsedTimer>

#include "form_fixture.h"
#include "platform/memory_status.h"

TEST(MemoryLoad, SharesOfMemoryNotAvailable) {
    const std::pair<const char*, int> cases[] = {
        {"MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 630 kB\n", 37},
        {"MemTotal: 1000 kB\nMemAvailable: 0 kB\n", 100},
        {"MemTotal: 1000 kB\nMemAvailable: 1000 kB\n", 0},
        {"MemTotal: 1000 kB\nMemAvailable: 2000 kB\n", 0},
        {"MemTotal: 1000 kB\n", -1},
        {"", -1},
    };
    for (const auto& [text, load] : cases) EXPECT_EQ(MemoryLoadFromMeminfo(text), load) << text;
    const int now = MemoryLoad();
    EXPECT_GE(now, 0);
    EXPECT_LE(now, 100);
}

class Meters : public FormTest {};

TEST_F(Meters, ReadoutStartsAsDesignedThenShowsTheLoad) {
    StartForm();
    // Start-up itself delivered events; the caption is either still "mu" or
    // already a percentage, never anything else.
    QElapsedTimer clock;
    clock.start();
    while (!form->Label4->Caption().endsWith('%') && clock.elapsed() < 5000) Deliver();
    const QString text = form->Label4->Caption();
    ASSERT_TRUE(text.endsWith('%')) << text.toStdString();
    bool ok = false;
    const int load = text.chopped(1).toInt(&ok);
    EXPECT_TRUE(ok);
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
    EXPECT_EQ(form->PeakTimer->Interval(), 10);
    EXPECT_TRUE(form->PeakTimer->Enabled());
}

TEST_F(Meters, FreshWindowShowsTheDesignCaption) {
    TForm1Setup setup;
    setup.ProgramFile = ProgramPath("corvanel");
    setup.XaudioPath = FAKE_XAUDIO_PATH;
    TForm1 fresh(setup);
    EXPECT_EQ(fresh.Label4->Caption(), "mu");
}

TEST_F(Meters, PeakMeterNamesWhatTheSystemLacks) {
    StartForm();
    QDir root(dir.path());
    form->Vumeter1->SystemRoot = QFile::encodeName(dir.path()) + "/";
    InjectInputState(0);
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "No Wave Devices to open");

    ASSERT_TRUE(root.mkpath("proc/asound"));
    QFile pcm(dir.path() + "/proc/asound/pcm");
    ASSERT_TRUE(pcm.open(QIODevice::WriteOnly));
    pcm.write("00-00: ALC892 Analog : ALC892 Analog : playback 1 : capture 1\n");
    pcm.close();
    InjectInputState(0);
    ASSERT_EQ(dialogs->boxes.size(), 2u);
    EXPECT_EQ(dialogs->boxes[1].text, "Unable to get mixer ID");

    ASSERT_TRUE(root.mkpath("dev/snd"));
    QFile control(dir.path() + "/dev/snd/controlC0");
    ASSERT_TRUE(control.open(QIODevice::WriteOnly));
    control.close();
    InjectInputState(0);
    EXPECT_EQ(dialogs->boxes.size(), 2u);
    // Playing leaves both LED meters dark.
    EXPECT_EQ(form->PeakLeft->Position(), 0);
    EXPECT_EQ(form->PeakRight->Position(), 0);
}

TEST_F(Meters, TracksOpeningWhileTheBoxIsOpenAddNoFurtherBox) {
    StartForm();
    form->Vumeter1->SystemRoot = QFile::encodeName(dir.path()) + "/";
    // The next track opens while the first box still waits for its OK.
    dialogs->whileBoxOpen = [] { InjectInputState(0); };
    InjectInputState(0);
    EXPECT_EQ(dialogs->boxes.size(), 1u);
    // Once it is closed, the next open shows it again.
    InjectInputState(0);
    EXPECT_EQ(dialogs->boxes.size(), 2u);
}
