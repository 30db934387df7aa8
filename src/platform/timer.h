#pragma once
// TTimer: calls OnTimer every Interval milliseconds while Enabled.
#include <QObject>
#include <QTimer>

#include "events.h"

class TTimer : public QObject {
public:
    explicit TTimer(QObject* owner);

    int Interval() const { return timer_.interval(); }
    void SetInterval(int ms) { timer_.setInterval(ms); }
    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool v);

    TNotifyEvent OnTimer;

private:
    QTimer timer_;
};
