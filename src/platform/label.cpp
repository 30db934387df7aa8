/*
 * Paints a one-line caption at the label's top edge, over a filled background unless the label is
 * transparent.
 */
#include "label.h"

#include <QPainter>

TLabel::TLabel(QWidget* parent) : TControl(parent) {}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!transparent_) p.fillRect(rect(), ToQColor(Color()));
    p.setPen(ToQColor(FontColor()));
    p.setFont(font());
    p.drawText(rect(), ToQtAlignment(alignment_) | Qt::AlignTop | Qt::TextSingleLine, Caption());
}

Qt::Alignment ToQtAlignment(TAlignment a) {
    switch (a) {
        case TAlignment::taRightJustify: return Qt::AlignRight;
        case TAlignment::taCenter: return Qt::AlignHCenter;
        // Left alignment and any value not listed above end here.
        default: return Qt::AlignLeft;
    }
}
