#include "bar_pictures.h"

#include "painting.h"
#include "pixel_map.h"

#include <QPainter>

#include <algorithm>

namespace skingen {

namespace {

// The thumb's outline: a plate with a pointed lower end. O outline, H
// highlight, F face, S shade, G grip groove, L grip light; '.' is outside.
const PixelRows kThumbRows = {
    ".OOOOOOOO.", "OHHHHHHHHO", "OHFFFFFFSO", "OHFFGLFFSO", "OHFFGLFFSO", "OHFFGLFFSO", "OHFFGLFFSO", "OHFFGLFFSO",
    "OHFFGLFFSO", "OHFFFFFFSO", "OHFFFFFFSO", ".OHFFFFSO.", "..OHFFSO..", "...OHSO...", "....OO....", "..........",
};

}  // namespace

QImage barThumb(ThumbLook look) {
    QImage img = solidImage(10, 16, kOlive);
    QColor highlight, faceTop, faceBottom, shadeCol, grip, gripLight;
    switch (look) {
    case ThumbLook::Normal:
        highlight = QColor(238, 240, 244);
        faceTop = QColor(204, 208, 214);
        faceBottom = QColor(142, 147, 154);
        shadeCol = QColor(98, 102, 108);
        grip = QColor(0, 96, 96);
        gripLight = QColor(0, 160, 160);
        break;
    case ThumbLook::Hot:
        highlight = QColor(255, 255, 255);
        faceTop = QColor(228, 231, 236);
        faceBottom = QColor(170, 175, 182);
        shadeCol = QColor(112, 116, 122);
        grip = QColor(0, 150, 0);
        gripLight = QColor(0, 255, 0);
        break;
    case ThumbLook::Pressed:
        highlight = QColor(112, 116, 122);
        faceTop = QColor(140, 145, 152);
        faceBottom = QColor(178, 182, 188);
        shadeCol = QColor(206, 210, 216);
        grip = QColor(0, 110, 0);
        gripLight = QColor(0, 220, 0);
        break;
    }
    drawPixelMap(img, {0, 0}, kThumbRows,
                 {{'O', QColor(22, 23, 26)}, {'H', highlight}, {'S', shadeCol}, {'G', grip}, {'L', gripLight}});
    // The face is a vertical gradient, drawn row by row over the F cells.
    for (int y = 0; y < 16; ++y) {
        const QColor face = mix(faceTop, faceBottom, y / 13.0);
        for (int x = 0; x < 10; ++x)
            if (kThumbRows[y][x] == 'F') img.setPixel(x, y, face.rgb());
    }
    return img;
}

QImage seekTrack() {
    QImage img = solidImage(246, 16, QColor(6, 8, 10));
    QPainter p(&img);
    // Scale ticks at tenths of the travel of the thumb's point (x 5..240).
    for (int i = 0; i <= 10; ++i) {
        const int x = 5 + (235 * i + 5) / 10;
        const bool major = i % 5 == 0;
        p.fillRect(QRect(x, major ? 12 : 13, 1, major ? 3 : 2), major ? QColor(0, 140, 140) : QColor(0, 84, 84));
    }
    // The groove the thumb rides in.
    const QRect groove(3, 6, 240, 4);
    p.fillRect(groove, QColor(20, 24, 28));
    p.fillRect(QRect(groove.left(), groove.top() + 1, groove.width(), 1), QColor(12, 15, 18));
    p.end();
    sunkenFrame(img, groove, QColor(0, 0, 0), QColor(70, 78, 86));
    QPainter q(&img);
    // A faint teal line along the groove's floor, like a lit scale.
    q.fillRect(QRect(groove.left() + 1, groove.top() + 2, groove.width() - 2, 1), QColor(0, 52, 52));
    return img;
}

QImage volumeTrack() {
    QImage img = solidImage(73, 16, QColor(6, 8, 10));
    // A wedge of LED segments rising to the right, dim teal to dim lime.
    const int left = 4, right = 68, baseY = 12;
    for (int x = left; x <= right; x += 3) {
        const double t = double(x - left) / (right - left);
        const int h = 2 + static_cast<int>(t * 8 + 0.5);
        const QColor top = mix(QColor(0, 92, 92), QColor(0, 150, 40), t);
        const QColor bottom = shade(top, -40);
        for (int y = baseY - h + 1; y <= baseY; ++y) {
            const QColor c = mix(top, bottom, double(y - (baseY - h + 1)) / std::max(1, h - 1));
            setPixel(img, x, y, c);
            setPixel(img, x + 1, y, shade(c, -18));
        }
    }
    // Floor line under the wedge.
    QPainter p(&img);
    p.fillRect(QRect(3, baseY + 2, 67, 1), QColor(34, 40, 46));
    return img;
}

QImage levelKnobVertical() {
    QImage img = solidImage(14, 8, kOlive);
    const PixelRows rows = {
        ".OOOOOOOOOOOO.", "OHHHHHHHHHHHHO", "OHFFFFFFFFFFSO", "OLLLLLLLLLLLLO",
        "OGGGGGGGGGGGGO", "OHFFFFFFFFFFSO", "OSSSSSSSSSSSSO", ".OOOOOOOOOOOO.",
    };
    drawPixelMap(img, {0, 0}, rows,
                 {{'O', QColor(22, 23, 26)},
                  {'H', QColor(236, 238, 242)},
                  {'F', QColor(178, 182, 188)},
                  {'S', QColor(104, 108, 114)},
                  {'L', QColor(0, 255, 0)},
                  {'G', QColor(0, 120, 0)}});
    return img;
}

QImage levelKnobHorizontal() {
    QImage img = solidImage(8, 14, kOlive);
    const PixelRows rows = {
        ".OOOOOO.", "OHHHLGSO", "OHFFLGSO", "OHFFLGSO", "OHFFLGSO", "OHFFLGSO", "OHFFLGSO",
        "OHFFLGSO", "OHFFLGSO", "OHFFLGSO", "OHFFLGSO", "OHFFLGSO", "OHSSLGSO", ".OOOOOO.",
    };
    drawPixelMap(img, {0, 0}, rows,
                 {{'O', QColor(22, 23, 26)},
                  {'H', QColor(236, 238, 242)},
                  {'F', QColor(178, 182, 188)},
                  {'S', QColor(104, 108, 114)},
                  {'L', QColor(0, 255, 0)},
                  {'G', QColor(0, 120, 0)}});
    return img;
}

}  // namespace skingen
