#pragma once
// TTimer: calls OnTimer every Interval milliseconds while Enabled.
#include <QObject>
#include <QTimer>

#include "events.h"

class TTimer : public QObject {
public:
    explicit TTimer(QObject* owner);
    ~TTimer() override;

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);

    // Read at each tick, so it may be replaced while running.
    TNotifyEvent OnTimer;

private:
    void Restart();

    // On the shared clock where the interval fits it, else on a timer of
    // its own.
    QTimer timer_;
    int interval_ = 1000;
    bool enabled_ = false;
};
