/*
 * Draws a caption on one line and, when it is wider than the label, scrolls it leftwards in an
 * endless loop. A caption change decides whether the timer runs; each step moves the offset one
 * pixel and repaints.
 */
#include "scrolling_label.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// 20 steps a second: smooth enough to read, cheap enough to leave running.
constexpr int kStepMs = 50;
constexpr int kGap = 40;  // pixels between the end of the text and its next start
}  // namespace

TxLabel::TxLabel(QWidget* parent) : TControl(parent) {
    timer_.setInterval(kStepMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
}

void TxLabel::CaptionChanged() {
    offset_ = 0;
    const bool runs = QFontMetrics(font()).horizontalAdvance(Caption()) > width();
    // Starting a running timer again would put off its next step.
    if (runs && !timer_.isActive()) timer_.start();
    if (!runs) timer_.stop();
    update();
}

void TxLabel::Step() {
    const int cycle = QFontMetrics(font()).horizontalAdvance(Caption()) + kGap;
    // The font or width may have changed since the timer started, so the fit is checked at each
    // step.
    if (cycle <= kGap || cycle - kGap <= width()) {
        offset_ = 0;
        timer_.stop();
    } else {
        // A text 200 pixels wide has a cycle of 240: after offset 239 comes 0, where the second
        // copy has just reached the first one's place.
        offset_ = (offset_ + 1) % cycle;
    }
    update();
}

void TxLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!transparent_) p.fillRect(rect(), ToQColor(Color()));
    p.setFont(font());
    p.setPen(ToQColor(FontColor()));
    const int textWidth = QFontMetrics(font()).horizontalAdvance(Caption());
    const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
    p.drawText(QRect(-offset_, 0, textWidth + 1, height()), flags, Caption());
    if (textWidth > width()) p.drawText(QRect(-offset_ + textWidth + kGap, 0, textWidth + 1, height()), flags, Caption());
}
