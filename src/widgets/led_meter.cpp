/*
 * Limits each new position to the range and paints the row as bright LEDs up to it and darkened
 * ones beyond.
 */
#include "led_meter.h"

#include <QPainter>
#include <algorithm>

TLEDMeter::TLEDMeter(QWidget* parent) : TControl(parent) {}

void TLEDMeter::SetPosition(int v) {
    // With max_ below min_ the upper bound becomes min_, since std::clamp needs ordered bounds.
    v = std::clamp(v, min_, std::max(min_, max_));
    if (v == position_) return;
    position_ = v;
    update();
}

void TLEDMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ToDesignUnits(p);
    p.fillRect(ClientRect(), Qt::black);
    const int span = std::max(1, max_ - min_);
    // Rounds down: position 37 of 0..100 with ten LEDs lights three.
    const int lit = (position_ - min_) * count_ / span;
    const double step = double(Width()) / count_;
    for (int i = 0; i < count_; ++i) {
        // By default LED 5 gets 60, yellow, and LED 8 gets 90, red.
        const int value = min_ + (i + 1) * span / count_;
        QColor c = value > red_ ? QColor(255, 0, 0) : value > yellow_ ? QColor(255, 255, 0) : QColor(0, 255, 0);
        if (i >= lit) c = c.darker(420);
        const int slot = direction_ == TMeterDirection::mdRight ? i : count_ - 1 - i;
        const int x0 = int(slot * step), x1 = int((slot + 1) * step) - 1;  // one black column between LEDs
        p.fillRect(x0, 0, std::max(1, x1 - x0), Height(), c);
    }
}
