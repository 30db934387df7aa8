#include "window_skin.h"

#include "bar_pictures.h"
#include "painting.h"
#include "pixel_map.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace skingen {

namespace {

constexpr std::uint32_t kMetalSeed = 1907;

const QColor kShadow(12, 13, 15);
const QColor kLight(128, 134, 142);
const QColor kScreen(5, 7, 9);

// A screen pressed into the plate: a black glass area with a two-step
// chamfer around it.
void recess(QImage& img, const QRect& inner, const QColor& fill) {
    QPainter(&img).fillRect(inner, fill);
    sunkenFrame(img, inner, kShadow, kLight);
    sunkenFrame(img, inner.adjusted(-1, -1, 1, 1), QColor(34, 36, 40), QColor(96, 101, 108));
}

// Raised letters: a light face with a dark shadow to the lower right.
void emboss(QImage& img, const QString& text, const QFont& font, QPointF baseline, double letterSpacing) {
    QFont f = font;
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(f);
    p.setPen(QColor(10, 11, 13));
    p.drawText(baseline + QPointF(1, 1), text);
    p.setPen(QColor(176, 182, 190));
    p.drawText(baseline, text);
}

// The program's badge: a dark inlaid disc with a teal ring and three bars,
// the design of the program icon. Unlit, it is a faint mark on a screen.
void badge(QImage& img, QPointF centre, double r, bool lit) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (lit) {
        p.setBrush(QColor(118, 124, 132));
        p.drawEllipse(centre + QPointF(0.4, 0.8), r + 1, r + 1);
        p.setBrush(QColor(14, 15, 18));
        p.drawEllipse(centre, r + 1, r + 1);
    }
    QRadialGradient g(centre - QPointF(r * 0.4, r * 0.5), r * 1.6);
    g.setColorAt(0, lit ? QColor(34, 46, 50) : QColor(14, 20, 22));
    g.setColorAt(1, lit ? QColor(4, 6, 8) : QColor(6, 8, 10));
    p.setBrush(g);
    p.setPen(QPen(lit ? kTeal : QColor(0, 44, 44), std::max(1.2, r / 8)));
    p.drawEllipse(centre, r - 0.6, r - 0.6);
    const double heights[] = {0.45, 0.95, 0.7};
    const double w = r * 0.26, bottom = centre.y() + r * 0.5;
    for (int i = 0; i < 3; ++i) {
        const double h = heights[i] * r * 0.85;
        const QRectF bar(centre.x() + (i - 1) * w * 1.55 - w / 2, bottom - h, w, h);
        p.fillRect(bar, lit ? kLime : QColor(0, 48, 20));
    }
}

// A row of vent slots cut into the plate.
void grille(QImage& img, QPoint at, int count) {
    QPainter p(&img);
    for (int i = 0; i < count; ++i) {
        const int x = at.x() + i * 4;
        p.fillRect(QRect(x, at.y(), 2, 5), QColor(10, 11, 13));
        p.fillRect(QRect(x, at.y() + 5, 2, 1), QColor(128, 134, 142));
        p.fillRect(QRect(x + 2, at.y(), 1, 6), QColor(110, 116, 124));
    }
}

// Three small letters of a 3 x 5 pixel face, for the meter marks.
void markLetter(QImage& img, QPoint at, char letter) {
    static const Legend ink = {{'#', QColor(0, 150, 150)}, {'-', QColor(22, 24, 27)}};
    if (letter == 'L') drawPixelMap(img, at, {"#  ", "#  ", "#  ", "#  ", "###", "---"}, ink);
    else drawPixelMap(img, at, {"## ", "# #", "## ", "# #", "# #", "- -"}, ink);
}

}  // namespace

QImage windowPlate() {
    QImage img = solidImage(kWindowWidth, kWindowHeight, Qt::black);
    fillBrushedMetal(img, img.rect(), QColor(96, 100, 107), QColor(40, 42, 46), 0, kWindowHeight - 1, kMetalSeed);

    // Outer edge: a black silhouette line with a bevel inside it.
    {
        QPainter p(&img);
        p.setPen(QColor(8, 9, 10));
        p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    }
    raisedEdge(img, img.rect().adjusted(1, 1, -1, -1), QColor(156, 161, 168), QColor(22, 23, 26));

    // A brushed band across the middle hides the seam between the halves:
    // an engraved line with a lit lip, from edge to edge.
    {
        QPainter p(&img);
        p.fillRect(QRect(6, 119, kWindowWidth - 12, 1), QColor(24, 25, 28));
        p.fillRect(QRect(6, 120, kWindowWidth - 12, 1), QColor(104, 109, 116));
    }

    // Peak meters: two slots meeting in the middle (60..207, y 10..12).
    recess(img, QRect(59, 9, 150, 5), kScreen);
    markLetter(img, {53, 9}, 'R');
    markLetter(img, {212, 9}, 'L');
    grille(img, {14, 8}, 9);
    grille(img, {222, 8}, 9);

    // Upper screen: title strip, title line, label row, gauge and seek bar.
    recess(img, QRect(11, 16, 248, 69), kScreen);
    {
        QPainter p(&img);
        p.fillRect(QRect(12, 17, 246, 16), kSkinBlue);
        p.fillRect(QRect(12, 48, 246, 13), kSkinBlue);
        p.fillRect(QRect(12, 64, 246, 1), QColor(0, 64, 0));
        p.drawImage(12, 68, seekTrack());
    }

    // Transport buttons and the volume bar sit in their own trays.
    recess(img, QRect(10, 92, 162, 19), QColor(2, 3, 4));
    recess(img, QRect(179, 92, 75, 18), kScreen);
    QPainter(&img).drawImage(180, 93, volumeTrack());

    // Lower screen: the display area with the status row at its foot.
    recess(img, QRect(11, 131, 248, 151), kScreen);
    {
        QPainter p(&img);
        QLinearGradient glass(12, 132, 180, 264);
        glass.setColorAt(0, QColor(16, 20, 23));
        glass.setColorAt(1, QColor(4, 5, 7));
        p.fillRect(QRect(12, 132, 246, 132), glass);
        p.fillRect(QRect(12, 267, 246, 14), Qt::white);
    }
    badge(img, QPointF(135, 197), 18, false);

    // Action buttons' tray and the name plate at the lower left.
    recess(img, QRect(119, 290, 138, 19), QColor(2, 3, 4));
    badge(img, QPointF(22, 299), 7, true);
    emboss(img, QStringLiteral("CORVANEL"), skinFont(12, true), QPointF(35, 304), 1.2);

    const QPoint screws[] = {{5, 5}, {264, 5}, {5, 311}, {264, 311}};
    for (int i = 0; i < 4; ++i) drawScrew(img, screws[i], i % 3 == 0);
    return img;
}

QImage upperHalf() { return windowPlate().copy(0, 0, kWindowWidth, kUpperHeight); }

QImage lowerHalf() { return windowPlate().copy(0, kUpperHeight, kWindowWidth, kWindowHeight - kUpperHeight); }

}  // namespace skingen
