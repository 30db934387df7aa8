/*
 * Maps a value between two bounds to the place of a thumb along a groove, and a pointer position
 * back to a value. ThumbOffset and ValueAtOffset are the two directions, and both work from
 * Travel, which depends on the size of the thumb. Mouse, keys and changed bounds all go through
 * SetValue, which clamps, repaints and fires OnChange. OnChanged is fired by the key and release
 * handlers themselves, after the value is set. A drag lasts from a left press to a left release,
 * and the moves between use the grabDelta_ taken at the press.
 */
#include "rx_slider.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "error_report.h"

namespace {

// The plain knob: short along the axis, as thick as the control allows.
constexpr int kKnobLength = 11;
constexpr int kKnobMaxThickness = 22;
constexpr int kGrooveThickness = 4;

// a / b rounded to the nearest integer, for a >= 0 and b > 0.
int64_t RoundedDiv(int64_t a, int64_t b) { return (2 * a + b) / (2 * b); }

}  // namespace

TRxSlider::TRxSlider(QWidget* parent) : TControl(parent) {
    setFocusPolicy(Qt::StrongFocus);
    SetColor(clSilver);
}

void TRxSlider::SetValue(int value) {
    const int clamped = std::clamp(value, minValue_, maxValue_);
    // Without a change there is no repaint and no OnChange: at the maximum of 100, setting 120
    // clamps to 100 and ends here.
    if (clamped == value_) return;
    value_ = clamped;
    update();
    // Fired last, so a handler that reads Value gets the new one.
    Fire(OnChange, this);
}

void TRxSlider::SetMinValue(int value) {
    minValue_ = value;
    // The bounds must be in order before SetValue, since std::clamp requires it. With 0..100, a
    // minimum of 150 makes the range 150..150 and the value 150.
    maxValue_ = std::max(maxValue_, minValue_);
    update();
    SetValue(value_);
}

void TRxSlider::SetMaxValue(int value) {
    maxValue_ = value;
    minValue_ = std::min(minValue_, maxValue_);
    // SetValue repaints only when the value changes, but a new bound moves the thumb even when the
    // value stays.
    update();
    SetValue(value_);
}

void TRxSlider::SetOrientation(TRxSliderOrientation value) {
    orientation_ = value;
    update();
}

void TRxSlider::SetThumbPicture(const TPicture& picture) {
    thumb_ = picture;
    update();
}

QSize TRxSlider::ThumbSize() const {
    if (!thumb_.Empty()) return QSize(thumb_.Width(), thumb_.Height());
    // Leaves 2 pixels free on either side of the knob until the cap is reached: a width of 20
    // gives 16, a width of 40 gives 22. The lower limit keeps it at 1 in a very narrow control.
    if (Vertical()) return QSize(std::clamp(Width() - 4, 1, kKnobMaxThickness), kKnobLength);
    return QSize(kKnobLength, std::clamp(Height() - 4, 1, kKnobMaxThickness));
}

int TRxSlider::Travel() const {
    const QSize thumb = ThumbSize();
    return Vertical() ? std::max(0, Height() - thumb.height()) : std::max(0, Width() - thumb.width());
}

int TRxSlider::ThumbOffset(int value) const {
    const int64_t range = int64_t(maxValue_) - minValue_;
    const int travel = Travel();
    // With an empty range or no room the thumb rests at the minimum's end, which is the bottom
    // when vertical. This also keeps a zero range out of the division.
    if (range <= 0 || travel == 0) return Vertical() ? travel : 0;
    // A width of 100 and the 11 pixel knob leave a travel of 89; in 0..100 the value 50 gives 4450
    // / 100, rounded to 45. The product is taken in 64 bits because a wide range would overflow an
    // int.
    const int fromMin = int(RoundedDiv((int64_t(value) - minValue_) * travel, range));
    return Vertical() ? travel - fromMin : fromMin;
}

int TRxSlider::ValueAtOffset(int offset) const {
    const int travel = Travel();
    // Where the thumb cannot move, the pointer says nothing about the value, so it stays.
    if (travel == 0) return value_;
    const int along = std::clamp(offset, 0, travel);
    const int fromMin = Vertical() ? travel - along : along;
    const int64_t range = int64_t(maxValue_) - minValue_;
    // With a travel of 89 over 0..100, offset 45 gives 4500 / 89, rounded to 51. When there are
    // more values than pixels, neighbouring values share an offset, so a value need not come back
    // unchanged.
    return int(minValue_ + RoundedDiv(int64_t(fromMin) * range, travel));
}

QRect TRxSlider::ThumbRect() const {
    const QSize thumb = ThumbSize();
    const int offset = ThumbOffset(value_);
    if (Vertical()) return QRect(QPoint((Width() - thumb.width()) / 2, offset), thumb);
    return QRect(QPoint(offset, (Height() - thumb.height()) / 2), thumb);
}

void TRxSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ToDesignUnits(painter);
    painter.fillRect(ClientRect(), ToQColor(Color()));
    PaintGroove(painter);
    const QRect thumb = ThumbRect();
    if (thumb_.Empty()) PaintKnob(painter, thumb);
    else thumb_.Draw(painter, thumb.x(), thumb.y());
    if (hasFocus()) {
        // One screen pixel wide at any scale, along the very edge.
        painter.resetTransform();
        painter.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TRxSlider::PaintGroove(QPainter& painter) const {
    // A sunken channel between the thumb's end stops.
    const QSize thumb = ThumbSize();
    // Starts half a thumb in and is as long as the travel, so the thumb's middle runs from one end
    // to the other.
    QRect groove;
    if (Vertical())
        groove = QRect((Width() - kGrooveThickness) / 2, thumb.height() / 2, kGrooveThickness,
                       std::max(1, Height() - thumb.height()));
    else
        groove = QRect(thumb.width() / 2, (Height() - kGrooveThickness) / 2, std::max(1, Width() - thumb.width()),
                       kGrooveThickness);
    painter.fillRect(groove, QColor(48, 48, 48));
    // Edges as filled rows and columns, exact at any scale of the painter.
    const QColor shadow(128, 128, 128), light(255, 255, 255);
    painter.fillRect(groove.left(), groove.top(), groove.width(), 1, shadow);
    painter.fillRect(groove.left(), groove.top(), 1, groove.height(), shadow);
    painter.fillRect(groove.left(), groove.bottom(), groove.width(), 1, light);
    painter.fillRect(groove.right(), groove.top(), 1, groove.height(), light);
}

void TRxSlider::PaintKnob(QPainter& painter, const QRect& r) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the one-wide outline, centred on its path, stays inside r.
    const QRectF body = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient shade(body.topLeft(), Vertical() ? body.topRight() : body.bottomLeft());
    shade.setColorAt(0, QColor(250, 250, 250));
    shade.setColorAt(1, QColor(150, 150, 150));
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(shade);
    painter.drawRoundedRect(body, 2, 2);
    // A grip line across the axis marks the value.
    painter.setPen(QColor(64, 64, 64));
    const QPointF c = body.center();
    if (Vertical()) painter.drawLine(QPointF(body.left() + 2, c.y()), QPointF(body.right() - 2, c.y()));
    else painter.drawLine(QPointF(c.x(), body.top() + 2), QPointF(c.x(), body.bottom() - 2));
    painter.restore();
}

void TRxSlider::keyPressEvent(QKeyEvent* e) {
    // 64 bits, so that adding the step near the limits of int cannot wrap before the clamp.
    int64_t target = 0;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right: target = int64_t(value_) + increment_; break;
    case Qt::Key_Down:
    case Qt::Key_Left: target = int64_t(value_) - increment_; break;
    case Qt::Key_Home: target = minValue_; break;
    case Qt::Key_End: target = maxValue_; break;
    // Returning here keeps keys the slider does not use from firing OnChanged.
    default: TControl::keyPressEvent(e); return;
    }
    SetValue(int(std::clamp<int64_t>(target, minValue_, maxValue_)));
    // Fired for a handled key even when the value was already at its bound.
    Fire(OnChanged, this);
}

void TRxSlider::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    const int along = AlongAxis(x, y);
    // A press beside the thumb brings the thumb's middle to the pointer;
    // from there the press drags as if it had caught the thumb.
    if (!ThumbRect().contains(x, y)) {
        const QSize thumb = ThumbSize();
        SetValue(ValueAtOffset(along - (Vertical() ? thumb.height() : thumb.width()) / 2));
    }
    // Taken after the jump, from where the thumb really ended. A press at 2 with an 11 pixel thumb
    // asks for offset -3, the thumb stops at 0, and the delta is 2.
    grabDelta_ = along - ThumbOffset(value_);
    dragging_ = true;
}

void TRxSlider::MouseMove(TShiftState shift, int x, int y) {
    // The value moves first, so a move handler reads the value under the thumb.
    if (dragging_) SetValue(ValueAtOffset(AlongAxis(x, y) - grabDelta_));
    TControl::MouseMove(shift, x, y);
}

void TRxSlider::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // The end of the drag is reported before the release itself.
    if (button == TMouseButton::mbLeft && dragging_) {
        // Cleared before the handler runs, so a mouse move that arrives during it no longer drags.
        dragging_ = false;
        Fire(OnChanged, this);
    }
    TControl::MouseUp(button, shift, x, y);
}
