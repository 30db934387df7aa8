// The memory-load readout and the peak meter's preparation.
#include <QCoreApplication>
#include <QElapsedTimer>

#include "form_fixture.h"
#include "widgets/memory_status.h"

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
    // The readout's timer sleeps while the figure is kept, and only then.
    const int kept = MemoryLoadKeptForMs();
    EXPECT_GT(kept, 0);
    EXPECT_LE(kept, 250);
}

// The decoder's messages, as it sends them, for the peak meter's rule.
enum class Sent { OutputError, Open, Closed, Failed, LevelReport };

class Meters : public FormTest {
protected:
    // Static, so that the lambda run while a box is open can call it without capturing the test
    // object.
    static void Send(Sent what);
};

TEST_F(Meters, ReadoutStartsAsDesignedThenShowsTheLoad) {
    StartForm();
    // Start-up itself delivered events; the caption is either still "mu" or
    // already a percentage, never anything else.
    QElapsedTimer clock;
    // The wait is limited to 5000 ms, so a caption that stays "mu" fails the assertion below
    // instead of hanging the test.
    clock.start();
    while (!form->Label4->Caption().endsWith('%') && clock.elapsed() < 5000) Deliver();
    const QString text = form->Label4->Caption();
    ASSERT_TRUE(text.endsWith('%')) << text.toStdString();
    bool ok = false;
    // chopped(1) takes off the '%'. The ok flag matters because toInt gives 0 for text that is no
    // number, which would pass the range check.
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
    // Built directly and not through StartForm, so no events are delivered that could already
    // replace the design caption with a percentage.
    TForm1 fresh(setup);
    EXPECT_EQ(fresh.Label4->Caption(), "mu");
}

void Meters::Send(Sent what) {
    xa_message m{};
    // The two messages that carry data are filled in here from a zeroed message; the three input
    // states need just their code and go through the shared helper.
    switch (what) {
    case Sent::OutputError:
        m.type = XA_MSG_OUTPUT_ERROR;
        m.u.text = "No audio output device: no server";
        FormTest::Inject(m);
        return;
    case Sent::LevelReport:
        m.type = XA_MSG_OUTPUT_VOLUME;
        m.u.volume = {70, 100, 50};
        FormTest::Inject(m);
        return;
    case Sent::Open: return FormTest::InjectInputState(XA_INPUT_OPEN);
    case Sent::Closed: return FormTest::InjectInputState(XA_INPUT_CLOSED);
    case Sent::Failed: return FormTest::InjectInputState(XA_INPUT_FAILED);
    }
}

TEST_F(Meters, PeakMeterSaysSoWhenTheDecoderFoundNoDeviceForTheInput) {
    using enum Sent;
    // Only an error still pending when the input opens leads to a box. A level report leaves it
    // pending, while Closed and Failed clear it: in the fourth case the error came after the first
    // open, and the close removes it before the second.
    const struct {
        const char* what;
        std::vector<Sent> sent;
        bool box;
    } cases[] = {
        {"a device was opened", {Open}, false},
        {"no device for this input", {OutputError, Open}, true},
        {"a level report in between", {OutputError, LevelReport, Open}, true},
        {"an earlier input's play found none", {Open, OutputError, Closed, Open}, false},
        {"an earlier open failed", {OutputError, Failed, Open}, false},
        {"a device again after none", {OutputError, Open, Closed, Open}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartForm();
        // Drops boxes shown while the window started, so the counts below begin at zero.
        dialogs->boxes.clear();
        // Only what the last open found counts.
        size_t boxesBeforeLast = 0;
        for (size_t i = 0; i < c.sent.size(); ++i) {
            // Taken before the open is sent and overwritten by each later one. For OutputError,
            // Open, Closed, Open the first open shows a box, the count before the last is 1, and
            // the difference is 0.
            if (c.sent[i] == Open) boxesBeforeLast = dialogs->boxes.size();
            Send(c.sent[i]);
        }
        const size_t shown = dialogs->boxes.size() - boxesBeforeLast;
        ASSERT_EQ(shown, c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(dialogs->boxes.back().text, "No Wave Devices to open");
            EXPECT_EQ(dialogs->boxes.back().caption, QCoreApplication::applicationName());
        }
        // Playing leaves both LED meters dark.
        EXPECT_EQ(form->PeakLeft->Position(), 0);
        EXPECT_EQ(form->PeakRight->Position(), 0);
        form.reset();
        // The global would otherwise still point to the destroyed window when the next case starts
        // its own.
        Form1 = nullptr;
    }
}

TEST_F(Meters, TracksOpeningWhileTheBoxIsOpenAddNoFurtherBox) {
    StartForm();
    // The next track opens, without a device either, while the first box
    // still waits for its OK.
    dialogs->whileBoxOpen = [] {
        Send(Sent::OutputError);
        Send(Sent::Open);
    };
    Send(Sent::OutputError);
    Send(Sent::Open);
    EXPECT_EQ(dialogs->boxes.size(), 1u);
    // Once it is closed, the next open without a device shows it again.
    dialogs->whileBoxOpen = nullptr;
    Send(Sent::OutputError);
    Send(Sent::Open);
    EXPECT_EQ(dialogs->boxes.size(), 2u);
}
