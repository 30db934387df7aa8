#pragma once
// TImage: a control that shows a picture. Handlers change its look by
// assigning another picture's bitmap to it.
#include "control.h"
#include "picture.h"

class TImage : public TControl {
public:
    explicit TImage(QWidget* parent);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // Copies the bitmap (and transparency) of another picture; repaints.
    void AssignPicture(const TPicture& from);
    // Call after drawing onto Picture().Canvas().
    void PictureChanged() { update(); }

    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) {
        stretch_ = v;
        update();
    }
    bool Transparent() const { return picture_.Transparent(); }
    void SetTransparent(bool v) {
        picture_.SetTransparent(v);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TPicture picture_;
    bool stretch_ = false;
};
