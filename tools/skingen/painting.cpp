/*
 * Supplies the drawing primitives for the skin's pictures: colour arithmetic, a metal fill, bevel
 * frames, a screw head and the one font. The metal fill combines a colour gradient with layers of
 * hashed noise, so equal arguments paint equal pixels on every run. Nothing is remembered between
 * calls; the painting functions change the image they are given, so a later call covers an earlier
 * one.
 */
#include "painting.h"

#include "pixel_map.h"

#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace skingen {

namespace {

// Relies on unsigned wrap-around in the multiplications. Zero maps to zero, so hashNoise(0, 0, 0)
// comes out as -1.
std::uint32_t hash32(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// A value in [-1, 1] that depends only on x, y and seed.
double hashNoise(int x, int y, std::uint32_t seed) {
    const std::uint32_t h = hash32(static_cast<std::uint32_t>(x) * 0x9e3779b1U ^
                                   hash32(static_cast<std::uint32_t>(y) + seed * 0x85ebca6bU));
    return (h & 0xffffff) / double(0x7fffff) - 1.0;
}

int clampChannel(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// Smooth noise along one axis: the streaks of the brushing.
double streak(double x, int row, std::uint32_t seed) {
    // floor rather than a plain cast keeps f within 0..1 for negative x too. The weight s is flat
    // at both ends, so neighbouring cells join without a kink: f = 0.25 gives s = 0.15625.
    const int i = static_cast<int>(std::floor(x));
    const double f = x - i;
    const double s = f * f * (3 - 2 * f);
    return hashNoise(i, row, seed) * (1 - s) + hashNoise(i + 1, row, seed) * s;
}

}  // namespace

// A t outside 0..1 extrapolates until the channels clamp. Alpha is dropped, so the result is
// opaque.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor(clampChannel(a.red() + (b.red() - a.red()) * t),
                  clampChannel(a.green() + (b.green() - a.green()) * t),
                  clampChannel(a.blue() + (b.blue() - a.blue()) * t));
}

QColor shade(const QColor& c, int delta) {
    return QColor(std::clamp(c.red() + delta, 0, 255), std::clamp(c.green() + delta, 0, 255),
                  std::clamp(c.blue() + delta, 0, 255));
}

QImage solidImage(int w, int h, const QColor& fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

void setPixel(QImage& img, int x, int y, const QColor& c) {
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) img.setPixel(x, y, c.rgba());
}

void fillBrushedMetal(QImage& img, const QRect& r, const QColor& top, const QColor& bottom, int gradientTop,
                      int gradientBottom, std::uint32_t seed) {
    // Clipping comes first because QImage::setPixel below needs valid coordinates.
    const QRect area = r.intersected(img.rect());
    // The minimum of 1 avoids dividing by zero when the gradient covers a single row. With rows
    // 1..13 the span is 12, so row 7 gets t = 0.5.
    const double span = std::max(1, gradientBottom - gradientTop);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const double t = std::clamp((y - gradientTop) / span, 0.0, 1.0);
        const QColor base = mix(top, bottom, t);
        const double row = 3.0 * hashNoise(0, y, seed);
        for (int x = area.left(); x <= area.right(); ++x) {
            // Long and short streaks, a per-row offset and fine grain add up to about 10 levels
            // either way. The y * 0.61 term shifts the long streaks from row to row so their cells
            // don't line up in columns.
            const double v = row + 4.0 * streak(x / 37.0 + y * 0.61, y, seed + 1) + 2.0 * streak(x / 9.0, y, seed + 2) +
                             1.2 * hashNoise(x, y, seed + 3);
            img.setPixel(x, y,
                         qRgb(clampChannel(base.red() + v), clampChannel(base.green() + v),
                              clampChannel(base.blue() + v * 1.08)));
        }
    }
}

void sunkenFrame(QImage& img, const QRect& r, const QColor& dark, const QColor& light) {
    QPainter p(&img);
    // No two strips overlap, so their order doesn't matter. The outer top right corner belongs to
    // the light side.
    p.fillRect(QRect(r.left() - 1, r.top() - 1, r.width() + 1, 1), dark);
    p.fillRect(QRect(r.left() - 1, r.top(), 1, r.height()), dark);
    p.fillRect(QRect(r.left(), r.bottom() + 1, r.width() + 1, 1), light);
    p.fillRect(QRect(r.right() + 1, r.top() - 1, 1, r.height() + 1), light);
}

void raisedEdge(QImage& img, const QRect& r, const QColor& light, const QColor& dark) {
    QPainter p(&img);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
    // Drawn after the light strips, so the top right and bottom left corners end up dark.
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
}

void drawScrew(QImage& img, QPoint c, bool backslashSlot) {
    PixelRows rows = {
        "..ddd..", ".dhhmd.", "dhhmkmd", "dhmkmsd", "dmkmssd", ".dmssd.", "..ddd..",
    };
    if (backslashSlot) {
        // Turn the slot, not the lighting: swap the slot cells only.
        rows[2][4] = 'm';
        rows[4][2] = 'm';
        rows[2][2] = 'k';
        rows[4][4] = 'k';
    }
    // Subtracting 3 puts the middle cell of the 7 x 7 map on c: a centre at x = 10 covers 7..13.
    drawPixelMap(img, c - QPoint(3, 3), rows,
                 {{'d', QColor(20, 21, 24)},
                  {'h', QColor(222, 226, 232)},
                  {'m', QColor(152, 157, 164)},
                  {'s', QColor(92, 96, 102)},
                  {'k', QColor(30, 32, 36)}});
}

QFont skinFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    // QFontInfo reports the face Qt actually matched, whereas the QFont itself would only repeat
    // the requested name.
    if (QFontInfo(f).family() != QStringLiteral("Liberation Sans")) {
        std::fprintf(stderr, "skingen: the font Liberation Sans is not installed\n");
        std::exit(2);
    }
    return f;
}

}  // namespace skingen
