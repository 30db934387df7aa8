#pragma once
// A bitmap with the class library's transparency rule: when Transparent is
// set, pixels of the colour of the bottom-left pixel are not drawn.
#include <QImage>
#include <QPainter>

class TPicture {
public:
    TPicture() = default;
    explicit TPicture(const QImage& bitmap, bool transparent = false);

    bool Empty() const { return bitmap_.isNull(); }
    int Width() const { return bitmap_.width(); }
    int Height() const { return bitmap_.height(); }

    const QImage& Bitmap() const { return bitmap_; }
    // Writable access for drawing onto the picture; drops the cached mask.
    QImage& Canvas();
    void SetBitmap(const QImage& bitmap);

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    // The colour left undrawn when Transparent: the bottom-left pixel's.
    QRgb TransparentColor() const;

    // Draws at x,y, leaving the transparent colour undrawn when Transparent.
    void Draw(QPainter& painter, int x, int y) const;
    void StretchDraw(QPainter& painter, const QRect& target) const;

private:
    const QImage& Drawable() const;

    QImage bitmap_;
    bool transparent_ = false;
    mutable QImage masked_;
};
