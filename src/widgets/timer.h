#pragma once
// TTimer: calls OnTimer every Interval milliseconds while Enabled.
#include <QObject>
#include <functional>
#include <utility>

#include "events.h"
#include "tick_clock.h"

class TTimer : public QObject {
public:
    explicit TTimer(QObject* owner) : TTimer(owner, false) {}
    // onlyDraws: its OnTimer changes nothing but what is drawn, so it rests
    // while no window is seen (TickClock).
    TTimer(QObject* owner, bool onlyDraws);

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return run_.Running(); }
    void SetEnabled(bool v);
    // For a timer that shows a figure read at most every so often: the ms
    // from now in which OnTimer would show nothing new. Those ticks are
    // left out, and the thread sleeps through them. Set before enabling.
    void SetRest(std::function<int()> restMs) { run_.SetRest(std::move(restMs)); }

    TNotifyEvent OnTimer;

private:
    int interval_ = 1000;
    ClockedTimer run_;
};
