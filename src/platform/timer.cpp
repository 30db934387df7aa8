#include "timer.h"

#include "error_report.h"

TTimer::TTimer(QObject* owner) : QObject(owner) {
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Fire(OnTimer, this); });
}

void TTimer::SetEnabled(bool v) {
    if (v && !timer_.isActive()) timer_.start();
    if (!v) timer_.stop();
}
