#pragma once
// TSlider: the skinnable slider drawn from a track picture and a thumb in
// three looks. The control is composed off-screen and copied to the screen in
// one piece; the thumb moves only while dragged, and OnChange fires once, at
// the release, when the thumb was dropped somewhere else than it was picked up.
#include <QImage>
#include <QPoint>
#include <QRect>

#include "widgets/control.h"
#include "widgets/events.h"
#include "widgets/picture.h"

enum TSliderOrientation { slHorizontal, slVertical };

class TSlider : public TControl {
public:
    explicit TSlider(QWidget* owner);

    const TPicture& ThumbNormal() const { return thumbNormal_; }
    const TPicture& ThumbHighlighted() const { return thumbHighlighted_; }
    const TPicture& ThumbClicked() const { return thumbClicked_; }
    const TPicture& Track() const { return track_; }
    // Each setter keeps its own copy; an empty picture counts as absent.
    void SetThumbNormal(const TPicture& picture);
    void SetThumbHighlighted(const TPicture& picture);
    void SetThumbClicked(const TPicture& picture);
    void SetTrack(const TPicture& picture);

    TSliderOrientation Orientation() const { return orientation_; }
    void SetOrientation(TSliderOrientation value);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Position() const { return position_; }
    void SetMinimum(int value);
    void SetMaximum(int value);
    // Clamps to Minimum..Maximum and redraws at once; never calls OnChange.
    void SetPosition(int value);

    // Called only at the release of a drag that changed the position.
    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent*) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void ComposeBuffer();
    void ShowBuffer();
    // The buffer is as wide as the track and as high as the normal thumb.
    void FitBackBuffer();
    int DragPosition(int x, int y) const;
    // Where the thumb's left edge is drawn for the position.
    int ThumbLeft() const;

    bool ThumbHot = false;
    bool ThumbPressed = false;
    QPoint GrabPoint;
    int GrabPosition = 0;
    QImage BackBuffer;
    QRect ThumbRect;

    TPicture thumbNormal_;
    TPicture thumbHighlighted_;
    TPicture thumbClicked_;
    TPicture track_;
    TSliderOrientation orientation_ = slHorizontal;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
};
