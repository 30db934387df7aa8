/*
 * Paints progress as a filled share of the control's width.
 */
#include "gauge.h"

#include <QPainter>
#include <algorithm>

TGauge::TGauge(QWidget* parent) : TControl(parent) {}

void TGauge::SetProgress(int v) {
    progress_ = std::clamp(v, min_, std::max(min_, max_));
    update();
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ToDesignUnits(p);
    p.fillRect(ClientRect(), ToQColor(back_));
    if (max_ > min_) {
        // Multiplies in 64 bits before dividing: progress 25 of 0 to 100 fills 50 of 200.
        const int w = int(int64_t(Width()) * (progress_ - min_) / (max_ - min_));
        p.fillRect(0, 0, w, Height(), ToQColor(fore_));
    }
}
