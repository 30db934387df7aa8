// The window's periodic timers share the thread's wake-ups: the memory
// readout's 10 ms timer, which ticks once a frame of a 60 Hz screen, and the
// scrolling title's steps fire on the same wake-ups, each still at its own
// pace.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

#include "widgets/scrolling_label.h"
#include "widgets/tick_clock.h"
#include "widgets/timer.h"

namespace {

void Spin(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// A window on the screen: what only draws ticks while one is seen.
void ShowAndAwaitExposure(QWidget& window) {
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts what it paints.
class PaintedWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(TickClock, TheTitlesStepsFallOnTheReadoutsTicks) {
    QWidget window;
    TxLabel title(&window);
    title.setGeometry(0, 0, 40, 13);
    title.SetCaption("A title far wider than the forty pixels it has");
    ShowAndAwaitExposure(window);
    TTimer readout(nullptr);
    readout.SetInterval(10);
    int ticks = 0;
    bool ticked = false;
    readout.OnTimer = [&](TObject*) {
        ++ticks;
        ticked = true;
    };
    // Each pass of the event loop waits once: did the title step in it,
    // and did the readout tick?
    int steps = 0, loneSteps = 0;
    readout.SetEnabled(true);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 600) {
        const int offset = title.Offset();
        ticked = false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (title.Offset() == offset) continue;
        ++steps;
        if (!ticked) ++loneSteps;
    }
    readout.SetEnabled(false);

    // Each at its own pace: about 36 ticks and 12 steps.
    EXPECT_GE(ticks, 24);
    EXPECT_LE(ticks, 37);
    EXPECT_GE(steps, 8);
    EXPECT_LE(steps, 13);
    EXPECT_EQ(loneSteps, 0);
}

TEST(TickClock, AReadoutWhoseFigureCannotChangeYetWakesNothingUntilItCan) {
    // A 10 ms readout of a figure read at most every 100 ms, beside the
    // title's steps: it shows each figure when it can first be read, and
    // the thread sleeps through the ticks between.
    PaintedWindow window;
    window.resize(60, 20);
    TxLabel title(&window);
    title.setGeometry(0, 0, 40, 13);
    title.SetCaption("A title far wider than the forty pixels it has");
    ShowAndAwaitExposure(window);
    QElapsedTimer sinceRead;
    sinceRead.start();
    const auto keptFor = [&] { return int(std::max<qint64>(0, 100 - sinceRead.elapsed())); };
    TTimer readout(nullptr);
    readout.SetInterval(10);
    readout.SetRest(keptFor);
    int reads = 0;
    qint64 lateMs = 0;  // the longest a figure waited to be shown
    readout.OnTimer = [&](TObject*) {
        lateMs = std::max(lateMs, sinceRead.elapsed() - 100);
        sinceRead.start();
        ++reads;
    };
    int steps = 0;
    int idleWakes = 0;  // the thread woke, and nothing was read, stepped or painted
    readout.SetEnabled(true);
    QElapsedTimer clock;
    clock.start();
    QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
    while (clock.elapsed() < 1000) {
        const int offset = title.Offset();
        const int readsBefore = reads;
        const int paints = window.paints;
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
        if (title.Offset() != offset) ++steps;
        else if (reads == readsBefore && window.paints == paints) ++idleWakes;
    }
    readout.SetEnabled(false);

    // About 9 reads (100 ms and up to a frame each) and 20 steps.
    EXPECT_GE(reads, 6);
    EXPECT_LE(reads, 11);
    EXPECT_LE(lateMs, 40);
    EXPECT_GE(steps, 14);
    EXPECT_LE(steps, 21);
    // The readout's ticks on every other frame would be 40.
    EXPECT_LE(idleWakes, 5);
}

TEST(TickClock, WhatOnlyDrawsRestsWhileNoWindowIsSeenAndDrawsAtOnceWhenOneIs) {
    PaintedWindow window;
    window.resize(60, 20);
    TxLabel title(&window);
    title.setGeometry(0, 0, 40, 13);
    title.SetCaption("A title far wider than the forty pixels it has");
    TTimer readout(nullptr, true);
    readout.SetInterval(10);
    int readouts = 0;
    int paintsAtReadout = 0;
    readout.OnTimer = [&](TObject*) {
        ++readouts;
        paintsAtReadout = window.paints;
    };
    TTimer work(nullptr);
    work.SetInterval(10);
    int works = 0;
    work.OnTimer = [&](TObject*) { ++works; };
    ShowAndAwaitExposure(window);
    readout.SetEnabled(true);
    work.SetEnabled(true);
    Spin(200);
    EXPECT_GT(readouts, 5);
    EXPECT_GT(title.Offset(), 0);

    // Hidden: the title and the readout rest; other work goes on.
    window.hide();
    Spin(50);
    const int hiddenReadouts = readouts;
    const int hiddenOffset = title.Offset();
    const int hiddenWorks = works;
    Spin(300);
    EXPECT_EQ(readouts, hiddenReadouts);
    EXPECT_EQ(title.Offset(), hiddenOffset);
    EXPECT_GE(works - hiddenWorks, 10);
    // With nothing but drawing left, nothing at all fires.
    work.SetEnabled(false);
    Spin(200);
    EXPECT_EQ(readouts, hiddenReadouts);

    // Shown again: the readout is brought up to date before the window
    // is painted, then ticks at its pace.
    window.paints = 0;
    ShowAndAwaitExposure(window);
    EXPECT_EQ(readouts, hiddenReadouts + 1);
    EXPECT_EQ(paintsAtReadout, 0);
    Spin(200);
    EXPECT_GT(readouts, hiddenReadouts + 5);
    EXPECT_GT(title.Offset(), hiddenOffset);
}

TEST(TickClock, OnlyPeriodsThatShareWakeUpsJoin) {
    const struct Case {
        const char* name;
        std::vector<int> periods;
        std::vector<bool> joined;
    } cases[] = {
        {"a multiple of the first", {10, 50}, {true, true}},
        {"the shorter one second", {50, 10}, {true, true}},
        {"no common tick but 10 ms for both", {30, 50}, {true, false}},
        {"shorter than a frame", {5}, {true}},
        {"a frame and a tick every 20 ms", {10, 20}, {true, false}},
        {"a frame and 33 ms, not two frames", {10, 33}, {true, false}},
        {"no period", {0}, {false}},
        {"longer than the clock counts", {INT_MAX}, {false}},
        {"credits beside the readout", {10, 65}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickClock& clock = TickClock::Get();
        std::vector<int> ids(c.periods.size());
        for (size_t i = 0; i < c.periods.size(); ++i)
            EXPECT_EQ(clock.Join(&ids[i], c.periods[i], [] {}), c.joined[i]) << c.periods[i];
        for (int& id : ids) clock.Leave(&id);
    }
}

TEST(TickClock, ATimerKeepsItsPeriodAloneSharingAndOnItsOwn) {
    // 40 ms alone, beside a 20 ms member, and 35 ms (which fits no clock
    // with the 20 ms member and runs on its own timer); periods shorter
    // than a frame tick once a frame, alone and beside the title's steps.
    const struct Case {
        int period;
        int beside;
        double ms;  // between two calls
    } cases[] = {{40, 0, 40}, {40, 20, 40}, {35, 20, 35}, {10, 0, 50 / 3.0}, {1, 50, 50 / 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " beside " << c.beside);
        int other = 0;
        if (c.beside) TickClock::Get().Join(&other, c.beside, [] {});
        TTimer timer(nullptr);
        timer.SetInterval(c.period);
        int fired = 0;
        timer.OnTimer = [&](TObject*) { ++fired; };
        timer.SetEnabled(true);
        EXPECT_TRUE(timer.Enabled());
        Spin(400);
        timer.SetEnabled(false);
        EXPECT_FALSE(timer.Enabled());
        const int expected = int(400 / c.ms);
        EXPECT_GE(fired, expected * 2 / 3);
        EXPECT_LE(fired, expected + 1);
        const int before = fired;
        Spin(100);
        EXPECT_EQ(fired, before) << "fired once disabled";
        TickClock::Get().Leave(&other);
    }
}

}  // namespace
