#include "scrolling_label.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// 20 steps a second: smooth enough to read, cheap enough to leave running.
constexpr int kStepMs = 50;
constexpr int kGap = 40;  // pixels between the end of the text and its next start
}  // namespace

TxLabel::TxLabel(QWidget* parent) : TControl(parent), steps_([this] { Step(); }, true) {}

void TxLabel::Run(bool on) {
    if (on == steps_.Running()) return;
    if (on) steps_.Start(kStepMs * stride_);
    else steps_.Stop();
}

void TxLabel::SetSmooth(bool v) {
    const int stride = v ? 1 : 2;
    if (stride == stride_) return;
    stride_ = stride;
    if (steps_.Running()) steps_.Start(kStepMs * stride_);
}

void TxLabel::FontChanged() {
    TControl::FontChanged();
    CaptionChanged();
}

void TxLabel::CaptionChanged() {
    // The text is laid out once per caption; each step only moves the
    // finished picture of it.
    const QFontMetrics metrics(font());
    textWidth_ = metrics.horizontalAdvance(Caption());
    // At the screen's pixels, the window's scale included, so the text
    // stays sharp when it is drawn in the designer's units.
    const qreal ratio = devicePixelRatioF() * Scale();
    text_ =
        QImage(QSize(std::max(1, textWidth_ + 1), std::max(1, Height())) * ratio, QImage::Format_ARGB32_Premultiplied);
    text_.setDevicePixelRatio(ratio);
    text_.fill(Qt::transparent);
    {
        QPainter p(&text_);
        p.setFont(font());
        p.setPen(ToQColor(FontColor()));
        p.drawText(QRect(0, 0, textWidth_ + 1, Height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   Caption());
    }
    offset_ = 0;
    const bool runs = textWidth_ > Width();
    Run(runs);
    update();
}

void TxLabel::resizeEvent(QResizeEvent* e) {
    TControl::resizeEvent(e);
    CaptionChanged();
}

void TxLabel::Step() {
    if (textWidth_ <= Width()) {
        offset_ = 0;
        Run(false);
    } else {
        offset_ = (offset_ + stride_) % (textWidth_ + kGap);
    }
    update();
}

void TxLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ToDesignUnits(p);
    if (!transparent_) p.fillRect(ClientRect(), ToQColor(Color()));
    p.drawImage(-offset_, 0, text_);
    if (textWidth_ > Width()) p.drawImage(-offset_ + textWidth_ + kGap, 0, text_);
}
