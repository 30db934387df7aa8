#pragma once
// TRxSlider: a level control with a groove and a thumb, worked by mouse and
// keyboard. OnChange follows every change of Value, assignments included;
// OnChanged marks the end of the user's gesture (a drag released, a key step)
// and never follows an assignment.
#include <QRect>

#include "control.h"
#include "events.h"
#include "picture.h"

enum class TRxSliderOrientation { soHorizontal, soVertical };

class TRxSlider : public TControl {
public:
    explicit TRxSlider(QWidget* parent);

    int Value() const { return value_; }
    // Clamped to MinValue..MaxValue; OnChange when the value changes.
    void SetValue(int value);
    int MinValue() const { return minValue_; }
    int MaxValue() const { return maxValue_; }
    // A bound that crosses the other one takes it along; Value follows into
    // the new range.
    void SetMinValue(int value);
    void SetMaxValue(int value);
    // The keyboard step.
    int Increment() const { return increment_; }
    void SetIncrement(int value) { increment_ = value; }
    // Vertical sliders have MaxValue at the top.
    TRxSliderOrientation Orientation() const { return orientation_; }
    void SetOrientation(TRxSliderOrientation value);
    // The thumb's look; without a picture a plain knob is drawn.
    const TPicture& ThumbPicture() const { return thumb_; }
    void SetThumbPicture(const TPicture& picture);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanged;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    bool Vertical() const { return orientation_ == TRxSliderOrientation::soVertical; }
    QSize ThumbSize() const;
    // Room the thumb travels along the axis, in pixels.
    int Travel() const;
    int ThumbOffset(int value) const;
    int ValueAtOffset(int offset) const;
    QRect ThumbRect() const;
    int AlongAxis(int x, int y) const { return Vertical() ? y : x; }
    void PaintGroove(QPainter& painter) const;
    void PaintKnob(QPainter& painter, const QRect& r) const;

    int value_ = 0;
    int minValue_ = 0;
    int maxValue_ = 100;
    int increment_ = 1;
    TRxSliderOrientation orientation_ = TRxSliderOrientation::soHorizontal;
    TPicture thumb_;
    bool dragging_ = false;
    // Pointer position minus thumb offset at the press, so the thumb keeps its
    // place under the pointer while dragged.
    int grabDelta_ = 0;
};
