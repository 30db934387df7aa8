/*
 * Passes interval and enabled changes on to the clocked timer only when they differ, so repeating
 * a setting never restarts the running period.
 */
#include "timer.h"

#include "error_report.h"

TTimer::TTimer(QObject* owner, bool onlyDraws) : QObject(owner), run_([this] { Fire(OnTimer, this); }, onlyDraws) {}

void TTimer::SetInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    if (run_.Running()) run_.Start(interval_);
}

void TTimer::SetEnabled(bool v) {
    if (v == run_.Running()) return;
    if (v) run_.Start(interval_);
    else run_.Stop();
}
