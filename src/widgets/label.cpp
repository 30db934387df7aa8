#include "label.h"

#include <QPainter>

#include <QFontMetrics>
#include <algorithm>

TLabel::TLabel(QWidget* parent) : TControl(parent) {}

void TLabel::SetAutoSize(bool v) {
    // Switching it on fits the label to its text from its left edge.
    if (v && !autoSize_) {
        const QFontMetrics m(font());
        SetBounds(Left(), Top(), std::max(1, m.horizontalAdvance(Caption())), m.height());
    }
    autoSize_ = v;
}

void TLabel::CaptionChanged() {
    AdjustBounds();
    update();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    const QFontMetrics m(font());
    const int w = std::max(1, m.horizontalAdvance(Caption()));
    const int h = m.height();
    const int right = Left() + Width();
    if (alignment_ == TAlignment::taRightJustify) SetBounds(right - w, Top(), w, h);
    else SetBounds(Left(), Top(), w, h);
}

QFont TLabel::TextFont() const {
    // The boxes were laid out for a narrower face than the ones this
    // widgets has: a caption that does not fit is drawn narrower, never cut.
    QFont f = font();
    const int advance = QFontMetrics(f).horizontalAdvance(Caption());
    const int room = Width();
    if (autoSize_ || advance <= room || room <= 0) return f;
    int stretch = room * 100 / advance;
    f.setStretch(std::max(1, stretch));
    while (stretch > 1 && QFontMetrics(f).horizontalAdvance(Caption()) > room) f.setStretch(--stretch);
    return f;
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ToDesignUnits(p);
    if (!transparent_) p.fillRect(ClientRect(), ToQColor(Color()));
    p.setPen(ToQColor(FontColor()));
    p.setFont(TextFont());
    p.drawText(ClientRect(), ToQtAlignment(alignment_) | Qt::AlignTop | Qt::TextSingleLine, Caption());
}

Qt::Alignment ToQtAlignment(TAlignment a) {
    switch (a) {
    case TAlignment::taRightJustify: return Qt::AlignRight;
    case TAlignment::taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}
