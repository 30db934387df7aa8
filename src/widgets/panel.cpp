#include "panel.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : TControl(parent) { SetColor(clSilver); }

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Color()));
    if (bevel_ != TBevel::bvNone) {
        const QColor light(255, 255, 255), dark(128, 128, 128);
        const QColor tl = bevel_ == TBevel::bvRaised ? light : dark;
        const QColor br = bevel_ == TBevel::bvRaised ? dark : light;
        p.setPen(tl);
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(br);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
    if (!Caption().isEmpty()) {
        p.setPen(ToQColor(FontColor()));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, Caption());
    }
}
