/*
 * Keeps a bitmap in 32-bit pixels and, for a transparent picture, a second copy with the key
 * colour cleared. The copy is built by the first draw that needs it and then reused. Handing out
 * the canvas, replacing the bitmap or setting the flag empties it, so the next draw builds it
 * anew.
 */
#include "picture.h"

namespace {
// Pictures with an alpha channel (icons) keep it; bitmaps are plain RGB,
// where transparency comes from the colour key.
QImage Normalized(const QImage& image) {
    if (image.isNull()) return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}
}  // namespace

TPicture::TPicture(const QImage& bitmap, bool transparent) : bitmap_(Normalized(bitmap)), transparent_(transparent) {}

QImage& TPicture::Canvas() {
    // The mask is dropped here, not when the caller paints, so take the reference again after a
    // draw before painting more.
    masked_ = QImage();
    return bitmap_;
}

void TPicture::SetBitmap(const QImage& bitmap) {
    bitmap_ = Normalized(bitmap);
    masked_ = QImage();
}

void TPicture::SetTransparent(bool v) {
    transparent_ = v;
    masked_ = QImage();
}

QRgb TPicture::TransparentColor() const {
    if (bitmap_.isNull()) return 0;
    // Alpha is forced to 255 here and in the comparison, so only red, green and blue decide a
    // match.
    return bitmap_.pixel(0, bitmap_.height() - 1) | 0xFF000000u;
}

const QImage& TPicture::Drawable() const {
    if (!transparent_ || bitmap_.isNull()) return bitmap_;
    if (masked_.isNull()) {
        const QRgb key = TransparentColor();
        masked_ = bitmap_.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < masked_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(masked_.scanLine(y));
            for (int x = 0; x < masked_.width(); ++x)
                if ((line[x] | 0xFF000000u) == key) line[x] = 0;
        }
    }
    return masked_;
}

void TPicture::Draw(QPainter& painter, int x, int y) const {
    if (!Empty()) painter.drawImage(x, y, Drawable());
}

void TPicture::StretchDraw(QPainter& painter, const QRect& target) const {
    if (!Empty()) painter.drawImage(target, Drawable());
}
