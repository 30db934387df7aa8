/*
 * Draws the program icon, as an image of a chosen size or as SVG text, and a set of 16 x 16
 * pictures picked by index. For those, trayPicture prepares a transparent canvas and an
 * antialiasing painter, drawTray paints the shapes, mostly paths filled by glyph and metalGlyph,
 * and the result is converted to plain ARGB32. programIcon and programIconSvg each hold the same
 * design in 32-unit coordinates, so a change to one has to be repeated in the other. Size 16 has
 * its own pixel map.
 */
#include "icon_pictures.h"

#include "painting.h"
#include "pixel_map.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace skingen {

namespace {

const QColor kEdge(24, 26, 30);
const QColor kMetalTop(132, 140, 150);
const QColor kMetalBottom(44, 48, 54);
const QColor kAccent(0, 128, 128);
const QColor kAccentLight(0, 190, 180);

QImage canvas() {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before anything is painted
    // over it.
    img.fill(Qt::transparent);
    return img;
}

// Both ends have x 0, so the colour changes only with y. Above top and below bottom the end
// colours simply continue.
QLinearGradient vertical(double top, double bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// A solid glyph: gradient face, one dark outline.
void glyph(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& bottom, const QColor& edge = kEdge) {
    // The gradient is fitted to the shape's own height, so each glyph shows the full range from
    // top to bottom colour wherever it stands.
    const QRectF b = path.boundingRect();
    // The pen is centred on the path, which is why so many coordinates end in .5: an edge at 2.5
    // covers exactly the pixel from 2 to 3, while one at 2 would blur over two pixels. The miter
    // join keeps corners pointed.
    p.setPen(QPen(edge, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(vertical(b.top(), b.bottom(), top, bottom));
    p.drawPath(path);
}

void metalGlyph(QPainter& p, const QPainterPath& path) { glyph(p, path, kMetalTop, kMetalBottom); }

QPainterPath triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

// The outline adds half a unit on each side, so rect(3.5, 2.5, 3, 11) covers 4 x 12 pixels once
// drawn by glyph.
QPainterPath rect(double x, double y, double w, double h) {
    QPainterPath path;
    path.addRect(x, y, w, h);
    return path;
}

// Ends at x 8.5 to leave the right side of the picture free for the mute cross or the volume arcs.
QPainterPath speaker() {
    QPainterPath path;
    path.moveTo(1.5, 5.5);
    path.lineTo(4.5, 5.5);
    path.lineTo(8.5, 1.5);
    path.lineTo(8.5, 14.5);
    path.lineTo(4.5, 10.5);
    path.lineTo(1.5, 10.5);
    path.closeSubpath();
    return path;
}

void windowFrame(QPainter& p, QRectF r) {
    p.setPen(QPen(kEdge, 1));
    p.setBrush(QColor(236, 238, 240));
    p.drawRect(r);
    // Painted after the body, which would otherwise cover it. fillRect ignores the painter's pen,
    // so the strip gets no outline.
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width(), 3), kAccent);
}

// Expects a 16 x 16 surface. Pen and brush carry over from one step to the next, so a step that
// follows glyph or windowFrame must set its own. An index with no case draws nothing.
void drawTray(QPainter& p, int index) {
    switch (index) {
    case 0: {  // a note
        QPainterPath head;
        head.addEllipse(QPointF(5.2, 12.2), 3.3, 2.5);
        glyph(p, head, kAccentLight, kAccent);
        p.fillRect(QRectF(7.5, 2, 1.6, 10), kEdge);
        QPainterPath flag;
        flag.moveTo(9, 2);
        flag.cubicTo(10, 5, 14, 5, 13.5, 9.5);
        flag.cubicTo(13, 7, 11, 6.5, 9, 6.5);
        flag.closeSubpath();
        // glyph left its outline pen set, which would thicken the flag.
        p.setPen(Qt::NoPen);
        p.setBrush(kEdge);
        p.drawPath(flag);
        break;
    }
    case 1:  // a playlist
        // The rows start at y 2.5, 6, 9.5 and 13.
        for (int i = 0; i < 4; ++i) metalGlyph(p, rect(1.5, 2.5 + i * 3.5, 8, 1.5));
        glyph(p, triangle({10.5, 7.5}, {14.5, 11}, {10.5, 14.5}), kAccentLight, kAccent);
        break;
    case 2:  // an equalizer
        for (int i = 0; i < 3; ++i) {
            const double x = 3 + i * 5;
            p.fillRect(QRectF(x, 1, 1, 14), kEdge);
            // y grows downwards, so 9 is the lowest knob and 3 the highest.
            const double knob = (i == 0 ? 9 : i == 1 ? 3 : 6);
            glyph(p, rect(x - 2.5, knob + 0.5, 6, 3), kAccentLight, kAccent);
        }
        break;
    case 3: {  // a radio mast sending
        p.setPen(QPen(kEdge, 1.4));
        p.drawLine(QPointF(8, 6), QPointF(4.5, 15));
        p.drawLine(QPointF(8, 6), QPointF(11.5, 15));
        p.drawLine(QPointF(6.2, 11), QPointF(9.8, 11));
        p.setPen(QPen(kAccent, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const QPointF top(8, 4.5);
        for (double r : {3.4, 6.2}) {
            const QRectF box(top.x() - r, top.y() - r, 2 * r, 2 * r);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // This arc runs from 140 to 220 degrees, on the left; the next one from -40 to 40, on
            // the right.
            p.drawArc(box, 140 * 16, 80 * 16);
            p.drawArc(box, -40 * 16, 80 * 16);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 30, 30));
        // Drawn last, so the dot covers the tip of the mast at y 6.
        p.drawEllipse(top, 1.7, 1.7);
        break;
    }
    case 4: {  // a film frame
        metalGlyph(p, rect(0.5, 2.5, 15, 11));
        for (int i = 0; i < 4; ++i) {
            p.fillRect(QRectF(2 + i * 3.5, 3.5, 2, 1.5), QColor(236, 238, 240));
            p.fillRect(QRectF(2 + i * 3.5, 11, 2, 1.5), QColor(236, 238, 240));
        }
        glyph(p, triangle({6.5, 5.5}, {10.5, 8}, {6.5, 10.5}), kAccentLight, kAccent);
        break;
    }
    case 5:  // minimise: a window with its bar sunk to the foot
        windowFrame(p, QRectF(1.5, 1.5, 13, 12));
        p.fillRect(QRectF(4, 10, 8, 2), kEdge);
        break;
    case 6:  // restore: two windows
        windowFrame(p, QRectF(5.5, 1.5, 9, 8));
        // Painted second, so this window lies in front of the other.
        windowFrame(p, QRectF(1.5, 6.5, 9, 8));
        break;
    case 7: {  // a folder
        QPainterPath back;
        back.moveTo(1.5, 3.5);
        back.lineTo(6, 3.5);
        back.lineTo(7.5, 5);
        back.lineTo(14.5, 5);
        back.lineTo(14.5, 13.5);
        back.lineTo(1.5, 13.5);
        back.closeSubpath();
        glyph(p, back, QColor(214, 168, 60), QColor(168, 118, 28), QColor(104, 72, 14));
        QPainterPath front;
        front.moveTo(3.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(14.5, 13.5);
        front.lineTo(1.5, 13.5);
        front.closeSubpath();
        // Covers the back from y 7.5 down and shares its bottom edge, so only the tab and the
        // upper part of the back stay visible.
        glyph(p, front, QColor(252, 222, 120), QColor(222, 170, 56), QColor(104, 72, 14));
        break;
    }
    case 8: {  // exit: a power sign
        p.setBrush(Qt::NoBrush);
        // The sign is drawn twice along the same lines, first 3.2 wide in dark red and then 1.6
        // wide in bright red, which leaves a dark rim of 0.8 on each side.
        p.setPen(QPen(QColor(90, 10, 10), 3.2, Qt::SolidLine, Qt::RoundCap));
        // Starts at 60 degrees and goes 300 degrees clockwise to 120, leaving a gap at the top for
        // the upright stroke.
        p.drawArc(QRectF(2.5, 3, 11, 11), 60 * 16, -300 * 16);
        p.drawLine(QPointF(8, 1.8), QPointF(8, 7.5));
        p.setPen(QPen(QColor(226, 44, 44), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(2.5, 3, 11, 11), 60 * 16, -300 * 16);
        p.drawLine(QPointF(8, 1.8), QPointF(8, 7.5));
        break;
    }
    case 9: p.drawImage(0, 0, programIcon16()); break;
    case 10:  // play
        glyph(p, triangle({3.5, 1.5}, {14, 8}, {3.5, 14.5}), QColor(110, 230, 110), QColor(0, 140, 0),
              QColor(0, 70, 0));
        break;
    case 11:  // pause
        metalGlyph(p, rect(3.5, 2.5, 3, 11));
        metalGlyph(p, rect(9.5, 2.5, 3, 11));
        break;
    case 12:  // stop
        metalGlyph(p, rect(2.5, 2.5, 11, 11));
        break;
    case 13:  // next
        metalGlyph(p, triangle({1.5, 3.5}, {7, 8}, {1.5, 12.5}));
        metalGlyph(p, triangle({7, 3.5}, {12.5, 8}, {7, 12.5}));
        metalGlyph(p, rect(12.5, 3.5, 2, 9));
        break;
    case 14:  // previous
        // The exact mirror of the next picture about x 8: its bar from 12.5 to 14.5 becomes 1.5 to
        // 3.5.
        metalGlyph(p, rect(1.5, 3.5, 2, 9));
        metalGlyph(p, triangle({9, 3.5}, {3.5, 8}, {9, 12.5}));
        metalGlyph(p, triangle({14.5, 3.5}, {9, 8}, {14.5, 12.5}));
        break;
    case 15:  // mute
        metalGlyph(p, speaker());
        p.setPen(QPen(QColor(214, 30, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 5.5), QPointF(14.5, 10.5));
        p.drawLine(QPointF(14.5, 5.5), QPointF(10.5, 10.5));
        break;
    case 16: {  // settings: a gear
        QPainterPath gear;
        const QPointF c(8, 8);
        for (int i = 0; i < 32; ++i) {
            // Eight teeth: two corners out, two corners in, per tooth.
            const double a = (i - 0.5) * M_PI / 16;
            // i 0 and 1 give the outer radius, 2 and 3 the inner one, 4 and 5 the outer again.
            const double r = (i / 2) % 2 == 0 ? 7.3 : 5.3;
            const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
            if (i == 0) gear.moveTo(pt);
            else gear.lineTo(pt);
        }
        gear.closeSubpath();
        gear.addEllipse(c, 2.2, 2.2);
        // With the odd-even rule the circle inside the outline becomes a hole instead of being
        // filled over.
        gear.setFillRule(Qt::OddEvenFill);
        metalGlyph(p, gear);
        break;
    }
    case 17:  // volume
        metalGlyph(p, speaker());
        p.setPen(QPen(kAccent, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(6.5, 5, 6, 6), -55 * 16, 110 * 16);
        p.drawArc(QRectF(5, 2, 10.5, 12), -55 * 16, 110 * 16);
        break;
    default: break;
    }
}

}  // namespace

// The lime bars are 3, 7 and 5 rows high above a green foot row, the small counterpart of the 7,
// 15 and 11 units used by programIcon.
QImage programIcon16() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    drawPixelMap(
        img, {0, 0},
        {".....AAAAAA.....", "...AATTTTTTAA...", "..ATTKKKKKKTTA..", ".ATKKKKKKKKKKTA.", ".ATKKKKLLKKKKTA.",
         "ATKKKKKLLKKKKKTA", "ATKKKKKLLKLLKKTA", "ATKKKKKLLKLLKKTA", "ATKKLLKLLKLLKKTA", "ATKKLLKLLKLLKKTA",
         "ATKKLLKLLKLLKKTA", ".ATKGGKGGKGGKTA.", ".ATKKKKKKKKKKTA.", "..ATTKKKKKKTTA..", "...AATTTTTTAA...",
         ".....AAAAAA....."},
        {{'A', QColor(128, 128, 128)}, {'T', kTeal}, {'K', QColor(0, 0, 0)}, {'L', kLime}, {'G', QColor(0, 128, 0)}});
    return img;
}

QImage programIcon32() { return programIcon(32); }

QImage programIcon(int size) {
    // Scaled by 0.5, the bar of 7 units would cover 3.5 rows and blur, so this size uses the pixel
    // map.
    if (size == 16) return programIcon16();
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 32-unit grid: the design of the 32 x 32 icon at any size.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(128, 128, 128), 1.5));
    p.setBrush(kTeal);
    // Radius 15.2 plus half the pen is 15.95, just inside the 16 units available.
    p.drawEllipse(QPointF(16, 16), 15.2, 15.2);
    QRadialGradient face(QPointF(11, 9), 24);
    face.setColorAt(0, QColor(40, 44, 48));
    face.setColorAt(1, QColor(0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(QPointF(16, 16), 12.2, 12.2);
    // Bars as in the small icon: short, tall, middle, with a darker foot.
    const int heights[] = {7, 15, 11};
    for (int i = 0; i < 3; ++i) {
        const int x = 8 + i * 6, bottom = 23;
        // The bars stand on y 23, so their tops are at 16, 8 and 12, with x at 8, 14 and 20.
        p.fillRect(QRectF(x, bottom - heights[i], 4, heights[i]), kLime);
        p.fillRect(QRectF(x, bottom, 4, 2), QColor(0, 128, 0));
    }
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// The colours are written out here, so changing kTeal or kLime does not reach the SVG. The stop
// #282c30 is the same colour as 40, 44, 48 in programIcon.
QByteArray programIconSvg() {
    QByteArray svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
        "  <defs>\n"
        "    <radialGradient id=\"face\" gradientUnits=\"userSpaceOnUse\" cx=\"11\" cy=\"9\" r=\"24\">\n"
        "      <stop offset=\"0\" stop-color=\"#282c30\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#000000\"/>\n"
        "    </radialGradient>\n"
        "  </defs>\n"
        "  <circle cx=\"16\" cy=\"16\" r=\"15.2\" fill=\"#008080\" stroke=\"#808080\" stroke-width=\"1.5\"/>\n"
        "  <circle cx=\"16\" cy=\"16\" r=\"12.2\" fill=\"url(#face)\"/>\n";
    const int heights[] = {7, 15, 11};
    for (int i = 0; i < 3; ++i) {
        const int x = 8 + i * 6, bottom = 23;
        // The first bar comes out as x 8, y 16 and height 7.
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"4\" height=\"%3\" fill=\"#00ff00\"/>\n")
                   .arg(x)
                   .arg(bottom - heights[i])
                   .arg(heights[i])
                   .toUtf8();
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"4\" height=\"2\" fill=\"#008000\"/>\n")
                   .arg(x)
                   .arg(bottom)
                   .toUtf8();
    }
    svg += "</svg>\n";
    return svg;
}

// Indexes 0 to 17 have a picture; another value returns a fully transparent image, not a null one.
QImage trayPicture(int index) {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawTray(p, index);
    // The painter must let go of the image before it is converted.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace skingen
