/*
 * Fires OnTimer from one of two sources, the shared clock or a QTimer. Changes to a running timer
 * go through Restart, which leaves both sources before joining one, so no tick comes twice.
 */
#include "timer.h"

#include "error_report.h"
#include "tick_clock.h"

TTimer::TTimer(QObject* owner) : QObject(owner) {
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Fire(OnTimer, this); });
}

TTimer::~TTimer() {
    // The clock's callback holds this pointer.
    if (TickClock* clock = TickClock::Find()) clock->Leave(this);
}

void TTimer::SetInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    if (enabled_) Restart();
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Restart();
}

void TTimer::Restart() {
    timer_.stop();
    TickClock& clock = TickClock::Get();
    clock.Leave(this);
    if (!enabled_) return;
    if (!clock.Join(this, interval_, [this] { Fire(OnTimer, this); })) timer_.start(interval_);
}
