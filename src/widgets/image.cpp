/*
 * Draws a picture at its own size or stretched over the control.
 */
#include "image.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : TControl(parent) {}

void TImage::AssignPicture(const TPicture& from) {
    // Worked out before the assignment replaces picture_; transparency on either side is kept.
    const bool transparent = picture_.Transparent() || from.Transparent();
    picture_ = from;
    picture_.SetTransparent(transparent);
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ToDesignUnits(p);
    if (stretch_) picture_.StretchDraw(p, ClientRect());
    else picture_.Draw(p, 0, 0);
}
