#pragma once
// One timer for the GUI thread's periodic timers whose periods are
// multiples of one another: they fire on the same wake-ups instead of each
// waking the thread on its own. While the player plays, the thread's cost is
// almost all wake-ups. Nothing the thread draws reaches the eye faster than
// the screen refreshes, so no member ticks more often than once a frame
// (60 a second): the memory readout's 10 ms timer ticks once a frame, and the
// scrolling title's 50 ms steps ride on every third of those ticks. Members
// that only change what is drawn do not tick while no window of the
// application is exposed (hidden into the tray, unmapped); they tick once
// the moment one is again, before it is painted. A member may also say for
// how long its calls would change nothing (a figure read at most every so
// often): the clock then sleeps through its ticks until then.
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class TickClock : public QObject {
public:
    // The clock of the running application; made on first use.
    static TickClock& Get();
    // The same, or null when none was made (or it went with its application).
    static TickClock* Find();

    // Calls fire every periodMs, or once a frame when that is shorter,
    // while joined. False, and nothing joined, when the period shares no
    // wake-ups with the members' (the caller then keeps a timer of its
    // own). Joining again changes the period.
    bool Join(const void* member, int periodMs, std::function<void()> fire, bool onlyDraws = false,
              std::function<int()> restMs = {});
    void Leave(const void* member);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TickClock(QObject* owner);
    struct Member {
        const void* id;
        int period;  // in the clock's units
        int left;    // units until it fires
        std::function<void()> fire;
        bool onlyDraws;
        std::function<int()> rest;  // ms from now in which a call would change nothing
    };
    static bool AnyWindowExposed();
    bool AllOnlyDraw() const;
    void Resume();
    std::vector<Member>::iterator Lookup(const void* id);
    bool Fits(int period, const void* except) const;
    void Retune();
    // Moves a member's next call to the end of its rest; false when it has none.
    bool Rest(Member& m) const;
    void Arm();
    void Tick();

    std::vector<Member> members_;
    QTimer timer_;
    QElapsedTimer since_;  // from the base's first tick
    long long ticks_ = 0;  // ticks since then
    long long next_ = 0;   // the tick the timer is armed for
    int base_ = 0;         // units between ticks
    bool unseen_ = false;  // stopped: nothing but drawing, and no window to see it
};

// A periodic call on the clock where its period fits, else on a timer of
// its own.
class ClockedTimer {
public:
    // onlyDraws: the calls change nothing but what is drawn, so they may
    // rest while no window is seen.
    explicit ClockedTimer(std::function<void()> fire, bool onlyDraws = false);
    ~ClockedTimer();
    // Asked when a call is due: the ms from now in which it would change
    // nothing; the call and its wake-ups are left out until then. Takes
    // effect at the next Start.
    void SetRest(std::function<int()> restMs) { rest_ = std::move(restMs); }
    ClockedTimer(const ClockedTimer&) = delete;
    ClockedTimer& operator=(const ClockedTimer&) = delete;

    // Starts, or starts again at another period.
    void Start(int periodMs);
    void Stop();
    bool Running() const { return running_; }

private:
    const std::function<void()> fire_;
    const bool onlyDraws_;
    std::function<int()> rest_;
    QTimer own_;
    bool running_ = false;
};
