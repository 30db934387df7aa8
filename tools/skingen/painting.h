#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>

// Drawing helpers shared by every picture of the skin. All of them are
// deterministic: noise comes from a hash of the pixel position and a seed.
namespace skingen {

// The colours other controls paint with; pictures that sit on them must match.
inline const QColor kSkinBlue(128, 128, 255);
inline const QColor kPanelGray(128, 128, 128);
inline const QColor kOlive(128, 128, 0);
inline const QColor kTeal(0, 128, 128);
inline const QColor kLime(0, 255, 0);
inline const QColor kSilver(192, 192, 192);
inline const QColor kYellow(255, 255, 0);
inline const QColor kRed(255, 0, 0);

// Linear blend from a (t = 0) to b (t = 1).
QColor mix(const QColor& a, const QColor& b, double t);

// Adds delta to each channel, clamped to 0..255.
QColor shade(const QColor& c, int delta);

// An opaque image filled with one colour.
QImage solidImage(int w, int h, const QColor& fill);

// Fills r with horizontally brushed metal, a vertical gradient from top to
// bottom colour (the gradient spans gradientTop..gradientBottom rows so that
// separately drawn parts can share one sweep).
void fillBrushedMetal(QImage& img, const QRect& r, const QColor& top, const QColor& bottom, int gradientTop,
                      int gradientBottom, std::uint32_t seed);

// One-pixel frame around r (outside it): dark on top and left, light on
// bottom and right, so r looks pressed into the surface.
void sunkenFrame(QImage& img, const QRect& r, const QColor& dark, const QColor& light);

// One-pixel frame on the outermost pixels of r: light on top and left, dark
// on bottom and right, so r looks raised.
void raisedEdge(QImage& img, const QRect& r, const QColor& light, const QColor& dark);

// A 7 x 7 slotted screw head centred on c; the slot rises to the right
// unless backslashSlot.
void drawScrew(QImage& img, QPoint c, bool backslashSlot);

// Liberation Sans at a pixel size; aborts when the face is not installed,
// because any substitute would change the output.
QFont skinFont(int pixelSize, bool bold);

void setPixel(QImage& img, int x, int y, const QColor& c);

}  // namespace skingen
