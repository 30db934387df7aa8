/*
 * Composes track and thumb into one off-screen image and turns mouse drags into positions. Changes
 * of picture, range, position or thumb look go through ComposeBuffer, which also records in
 * ThumbRect where the thumb now lies; the mouse handlers test against that rectangle, and painting
 * only copies the image. A press on the thumb stores the grab point and position, moves derive
 * each new position from those two, and the release compares with them to decide whether OnChange
 * fires.
 */
#include "controls/slider.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdint>

#include "widgets/error_report.h"

TSlider::TSlider(QWidget* owner) : TControl(owner) {
    // The owner gives the slider the size of its track.
    resize(0, 0);
}

void TSlider::SetThumbNormal(const TPicture& picture) {
    thumbNormal_ = picture;
    // Looks still empty borrow this picture; once filled they keep it, even when another normal
    // picture is set later.
    if (thumbHighlighted_.Empty()) SetThumbHighlighted(picture);
    if (thumbClicked_.Empty()) SetThumbClicked(picture);
    FitBackBuffer();
    ComposeBuffer();
}

void TSlider::SetThumbHighlighted(const TPicture& picture) {
    thumbHighlighted_ = picture;
    ComposeBuffer();
}

void TSlider::SetThumbClicked(const TPicture& picture) {
    thumbClicked_ = picture;
    ComposeBuffer();
}

void TSlider::SetTrack(const TPicture& picture) {
    track_ = picture;
    FitBackBuffer();
    ComposeBuffer();
}

void TSlider::SetOrientation(TSliderOrientation value) {
    if (value == orientation_) return;
    orientation_ = value;
    ComposeBuffer();
    update();
}

void TSlider::SetMinimum(int value) {
    if (value == minimum_) return;
    minimum_ = value;
    if (position_ < minimum_) SetPosition(minimum_);
    ComposeBuffer();
    update();
}

void TSlider::SetMaximum(int value) {
    if (value == maximum_) return;
    maximum_ = value;
    if (position_ > maximum_) SetPosition(maximum_);
    ComposeBuffer();
    update();
}

void TSlider::SetPosition(int value) {
    int clamped = value;
    if (clamped < minimum_) clamped = minimum_;
    if (clamped > maximum_) clamped = maximum_;
    if (clamped == position_) return;
    // Must be taken before position_ changes: it tells whether the buffer shows the old position
    // under the present range. After a new Minimum or Maximum it may not, and then the thumb is
    // composed again.
    const bool drawn = !BackBuffer.isNull() && ThumbRect.isValid() && ThumbRect.left() == ThumbLeft();
    position_ = clamped;
    // A thumb that stays on its pixel looks the same: nothing to draw.
    if (drawn && ThumbRect.left() == ThumbLeft()) return;
    ComposeBuffer();
    ShowBuffer();
}

int TSlider::ThumbLeft() const {
    // 64-bit: travel × offset exceeds 32 bits for wide ranges; the quotient
    // lies within the travel, and the division truncates toward zero.
    const int64_t travel = int64_t(track_.Width()) - thumbNormal_.Width();
    const int64_t offset = int64_t(position_) - minimum_;
    const int64_t range = int64_t(maximum_) - minimum_;
    // With a 110 pixel track, a 10 pixel thumb and a range of 0 to 1000, positions 500 and 505
    // both give 50, and 510 gives 51.
    return range == 0 ? 0 : int(travel * offset / range);
}

void TSlider::FitBackBuffer() {
    const QSize size(track_.Width(), thumbNormal_.Height());
    if (size == BackBuffer.size()) return;
    if (size.isEmpty()) {
        BackBuffer = QImage();
        return;
    }
    // Resizing keeps what was drawn, as a stopped slider keeps showing it.
    QImage resized(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the part the old picture does not cover needs a
    // colour.
    resized.fill(Qt::black);
    QPainter painter(&resized);
    painter.drawImage(0, 0, BackBuffer);
    painter.end();
    BackBuffer = resized;
}

void TSlider::ComposeBuffer() {
    if (minimum_ == maximum_) return;
    if (track_.Empty() || thumbNormal_.Empty()) return;
    QPainter painter(&BackBuffer);
    track_.Draw(painter, 0, 0);
    const int left = ThumbLeft();
    ThumbRect = QRect(left, 0, thumbNormal_.Width(), thumbNormal_.Height());
    const TPicture& look = ThumbPressed ? thumbClicked_ : ThumbHot ? thumbHighlighted_ : thumbNormal_;
    look.Draw(painter, left, 0);
}

// repaint() paints before it returns, so the thumb keeps up with the mouse; update() would wait
// for the event loop.
void TSlider::ShowBuffer() { repaint(); }

void TSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ToDesignUnits(painter);
    painter.drawImage(0, 0, BackBuffer);
}

void TSlider::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    if (!ThumbRect.contains(x, y)) return;
    ThumbPressed = true;
    GrabPoint = QPoint(x, y);
    // Every move is measured from here, not from the previous move, so rounding does not add up
    // and returning to the grab point restores this exact position.
    GrabPosition = position_;
    ComposeBuffer();
    ShowBuffer();
}

void TSlider::MouseMove(TShiftState shift, int x, int y) {
    TControl::MouseMove(shift, x, y);
    if (ThumbPressed) {
        SetPosition(DragPosition(x, y));
        return;
    }
    if (ThumbRect.contains(x, y)) {
        ThumbHot = true;
        ComposeBuffer();
        ShowBuffer();
    } else if (ThumbHot) {
        ThumbHot = false;
        ComposeBuffer();
        ShowBuffer();
    }
}

int TSlider::DragPosition(int x, int y) const {
    const int64_t range = int64_t(maximum_) - minimum_;
    int64_t travel = 0;
    int64_t moved = 0;
    if (orientation_ == slHorizontal) {
        travel = int64_t(track_.Width()) - thumbNormal_.Width();
        moved = int64_t(x) - GrabPoint.x();
    } else {
        travel = int64_t(track_.Height()) - thumbNormal_.Height();
        // Up is more: a grab at y 40 moved to y 25 counts as +15.
        moved = int64_t(GrabPoint.y()) - y;
    }
    // A track no longer than the thumb leaves it no room: the thumb stays.
    if (travel <= 0) return GrabPosition;
    // A move past the whole travel ends at Minimum or Maximum anyway;
    // bounding it keeps range × moved within 64 bits.
    moved = std::clamp(moved, -travel, travel);
    // Grabbed at 20 with a range of 100 and a travel of 50, a move of 15 gives 20 + 100 * 15 / 50
    // = 50. The result may lie outside the range; SetPosition clamps it.
    const int64_t target = GrabPosition + range * moved / travel;
    return int(std::clamp<int64_t>(target, INT_MIN, INT_MAX));
}

void TSlider::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseUp(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !ThumbPressed) return;
    // Cleared before OnChange fires, so a handler that sets the position already gets the released
    // look.
    ThumbPressed = false;
    if (position_ != GrabPosition) Fire(OnChange, this);
    ComposeBuffer();
    ShowBuffer();
}
