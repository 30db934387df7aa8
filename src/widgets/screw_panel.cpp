/*
 * Paints the bevelled base panel and then a shaded, slotted screw head near each corner.
 */
#include "screw_panel.h"

#include <QPainter>

TScrewPanel::TScrewPanel(QWidget* parent) : TPanel(parent) {
    SetColor(clGray);
    SetBevelOuter(TBevel::bvRaised);
}

void TScrewPanel::paintEvent(QPaintEvent* e) {
    // The base goes first because it fills the whole area, and its painter has ended before
    // another one opens on this widget.
    TPanel::paintEvent(e);
    QPainter p(this);
    ToDesignUnits(p);
    p.setRenderHint(QPainter::Antialiasing);
    const int r = 3;
    const int w = Width(), h = Height();
    // Centres lie 5 units in from the outermost row and column: a width of 100 gives 5 and 94.
    const QPoint corners[] = {{5, 5}, {w - 6, 5}, {5, h - 6}, {w - 6, h - 6}};
    for (const QPoint& c : corners) {
        QRadialGradient g(c - QPoint(1, 1), r + 1);
        g.setColorAt(0, QColor(235, 235, 235));
        g.setColorAt(1, QColor(90, 90, 90));
        p.setBrush(g);
        p.setPen(QColor(50, 50, 50));
        p.drawEllipse(c, r, r);
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawLine(c + QPoint(-2, 2), c + QPoint(2, -2));
    }
}
