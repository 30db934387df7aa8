#include "panel.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : TControl(parent) { SetColor(clSilver); }

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ToDesignUnits(p);
    const QRect r = ClientRect();
    p.fillRect(r, ToQColor(Color()));
    if (bevel_ != TBevel::bvNone) {
        const QColor light(255, 255, 255), dark(128, 128, 128);
        const QColor tl = bevel_ == TBevel::bvRaised ? light : dark;
        const QColor br = bevel_ == TBevel::bvRaised ? dark : light;
        // Filled rows and columns rather than lines: a pen's width would
        // straddle the edge once the painter is scaled.
        p.fillRect(0, 0, r.width(), 1, tl);
        p.fillRect(0, 0, 1, r.height(), tl);
        p.fillRect(0, r.height() - 1, r.width(), 1, br);
        p.fillRect(r.width() - 1, 0, 1, r.height(), br);
    }
    if (!Caption().isEmpty()) {
        p.setPen(ToQColor(FontColor()));
        p.setFont(font());
        p.drawText(r, Qt::AlignCenter, Caption());
    }
}
