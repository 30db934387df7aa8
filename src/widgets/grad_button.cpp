/*
 * Paints a gradient button and tracks the left mouse button in down_. Mouse handlers flip that
 * flag and schedule a repaint; paintEvent then swaps the gradient and edge colours and shifts the
 * caption, so the button looks pushed in.
 */
#include "grad_button.h"

#include <QLinearGradient>
#include <QPainter>

TGradBtn::TGradBtn(QWidget* parent) : TControl(parent) {
    TFont f;
    f.Height = 11;
    f.Color = clSilver;
    SetFont(f);
}

void TGradBtn::CaptionChanged() {
    // A name equal to the last caption was set here and may follow the new one; a different name
    // was given from outside and stays.
    if (accessibleName().isEmpty() || accessibleName() == spokenCaption_) {
        setAccessibleName(Caption());
        spokenCaption_ = Caption();
    }
    update();
}

void TGradBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        down_ = true;
        update();
    }
    TControl::MouseDown(button, shift, x, y);
}

void TGradBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        down_ = false;
        update();
    }
    TControl::MouseUp(button, shift, x, y);
}

void TGradBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ToDesignUnits(p);
    const QRect r = ClientRect();
    QLinearGradient g(0, 0, 0, r.height());
    g.setColorAt(0, ToQColor(down_ ? end_ : begin_));
    g.setColorAt(1, ToQColor(down_ ? begin_ : end_));
    p.fillRect(r, g);
    // Edges as filled rows and columns, exact at any scale of the painter.
    const QColor topLeft = ToQColor(down_ ? shadow_ : highlight_);
    // Both edge colours start as clSilver, so by default only this darkening, to brightness
    // divided by 2.2, tells the two sides apart.
    const QColor bottomRight = ToQColor(down_ ? highlight_ : shadow_).darker(220);
    p.fillRect(0, 0, r.width(), 1, topLeft);
    p.fillRect(0, 0, 1, r.height(), topLeft);
    p.fillRect(0, r.height() - 1, r.width(), 1, bottomRight);
    p.fillRect(r.width() - 1, 0, 1, r.height(), bottomRight);
    p.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (!isEnabled()) {
        // Etched like the class library's disabled buttons: a white copy one
        // pixel down and right under a grey caption, whatever the font colour.
        p.setPen(ToQColor(clWhite));
        // The white copy goes first so that the grey caption covers it where they overlap.
        p.drawText(r.translated(1, 1), flags, Caption());
        p.setPen(ToQColor(kDisabledTextColor));
        p.drawText(r, flags, Caption());
        return;
    }
    p.setPen(ToQColor(FontColor()));
    p.drawText(r.translated(down_ ? 1 : 0, down_ ? 1 : 0), flags, Caption());
}
