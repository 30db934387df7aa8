#include "panel_pictures.h"

#include "painting.h"
#include "pixel_map.h"

#include <QPainter>

namespace skingen {

namespace {

constexpr std::uint32_t kPlateSeed = 77;

// A raised gunmetal plate on the gray panel; its corner pixels stay panel
// gray so the plate reads as slightly rounded.
void plate(QImage& img, bool sunken, int seed) {
    const QRect r = img.rect();
    const QColor top = sunken ? QColor(34, 36, 40) : QColor(92, 97, 104);
    const QColor bottom = sunken ? QColor(54, 57, 62) : QColor(46, 49, 54);
    fillBrushedMetal(img, r.adjusted(1, 1, -1, -1), top, bottom, 1, r.height() - 2, kPlateSeed + seed);
    {
        QPainter p(&img);
        p.setPen(QColor(20, 21, 24));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (sunken) raisedEdge(img, r.adjusted(1, 1, -1, -1), QColor(14, 15, 17), QColor(84, 88, 94));
    else raisedEdge(img, r.adjusted(1, 1, -1, -1), QColor(156, 161, 168), QColor(30, 32, 36));
    for (QPoint c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) img.setPixel(c, kPanelGray.rgb());
}

}  // namespace

int equalizerY(int value) { return 32 - (value + 100) / 8 - 4; }

QImage presetPlate(bool chosen) {
    QImage img = solidImage(25, 15, kPanelGray);
    plate(img, chosen, chosen ? 1 : 2);
    // The lamp: a short bar under the label area, lit when chosen.
    QPainter p(&img);
    p.fillRect(QRect(7, 11, 11, 2), chosen ? kLime : QColor(0, 70, 70));
    p.fillRect(QRect(7, 11, 11, 1), chosen ? QColor(170, 255, 170) : QColor(0, 96, 96));
    return img;
}

QImage equalizerBackground() {
    QImage img = solidImage(150, 32, QColor(6, 9, 11));
    QPainter p(&img);
    // A faint glass sheen in the upper half.
    for (int y = 1; y < 16; ++y) p.fillRect(QRect(1, y, 148, 1), QColor(20, 30, 34, 90 - y * 5));
    // Grid: band columns and the +100, +50, -50, -100 levels, dotted.
    for (int x = 3; x <= 147; x += 18)
        for (int y = 3; y <= 28; y += 2) img.setPixel(x, y, qRgb(0, 50, 50));
    for (int v : {100, 50, -50, -100})
        for (int x = 3; x <= 147; x += 2) img.setPixel(x, equalizerY(v), qRgb(0, 56, 56));
    // The 0 dB level, solid.
    p.fillRect(QRect(2, equalizerY(0), 146, 1), QColor(0, 110, 110));
    p.end();
    // Sunk into the panel, with panel-gray corners (the picture is drawn
    // keyed on its bottom-left pixel, which therefore must be panel gray).
    raisedEdge(img, img.rect(), QColor(52, 52, 52), QColor(214, 214, 214));
    for (QPoint c : {img.rect().topLeft(), img.rect().topRight(), img.rect().bottomLeft(), img.rect().bottomRight()})
        img.setPixel(c, kPanelGray.rgb());
    return img;
}

QImage equalizerFirstLook() {
    QImage img = equalizerBackground();
    for (int x = 3; x <= 147; x += 2) img.setPixel(x, equalizerY(0), kYellow.rgb());
    return img;
}

QImage balanceStep(StepDirection d, StepLook look) {
    QImage img = solidImage(12, 11, kPanelGray);
    plate(img, look == StepLook::Pressed, d == StepDirection::Left ? 3 : 4);
    PixelRows rows = {
        "....A.", "...AA.", "..AAA.", ".AAAA.", "..AAA.", "...AA.", "....A.",
    };
    if (d == StepDirection::Right) rows = mirrored(rows);
    const QColor ink = look == StepLook::Normal ? QColor(200, 204, 210) : kLime;
    const int shift = look == StepLook::Pressed ? 1 : 0;
    const int x = d == StepDirection::Left ? 2 : 4;
    drawPixelMap(img, {x + shift, 2 + shift}, rows, {{'A', ink}});
    return img;
}

QImage muteButton(bool muted) {
    QImage img = solidImage(25, 15, kPanelGray);
    plate(img, false, muted ? 5 : 6);
    const QColor cone = muted ? QColor(150, 154, 160) : QColor(214, 218, 224);
    drawPixelMap(img, {4, 3},
                 {"......X", ".....XX", "....XXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "....XXX", ".....XX", "......X"},
                 {{'X', cone}});
    if (muted) {
        drawPixelMap(img, {13, 4}, {"X.....X", "XX...XX", ".XX.XX.", "..XXX..", ".XX.XX.", "XX...XX", "X.....X"},
                     {{'X', QColor(255, 40, 40)}});
    } else {
        drawPixelMap(img, {12, 2},
                     {"......X...", "...X...X..", "....X...X.", ".X..X...X.", "..X..X...X", "..X..X...X", "..X..X...X",
                      ".X..X...X.", "....X...X.", "...X...X..", "......X..."},
                     {{'X', kLime}});
    }
    return img;
}

}  // namespace skingen
