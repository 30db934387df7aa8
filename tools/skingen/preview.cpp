#include "preview.h"

#include "painting.h"
#include "window_skin.h"

#include <QLinearGradient>
#include <QPainter>

namespace skingen {

namespace {

enum class View { Playlist, Control, Radio };

// Borrows the picture set and the painter, so it must not outlive either. Its methods change the
// painter's font and pen without restoring them; text sets both itself and therefore doesn't
// depend on earlier calls.
struct Stage {
    const std::vector<SkinPicture>& set;
    QPainter& p;

    void picture(const char* name, int x, int y) { p.drawImage(x, y, findPicture(set, name)); }

    // Draws a picture keyed on its bottom-left pixel, as the window does
    // with the thumb pictures.
    void keyed(const char* name, int x, int y) {
        // ARGB32 is needed so that the key pixels can become transparent.
        QImage img = findPicture(set, name).convertToFormat(QImage::Format_ARGB32);
        // Taken before the loop, which clears this pixel as well. Every pixel of exactly this
        // colour vanishes, including those inside the shape, so a thumb must not use its
        // background colour elsewhere.
        const QRgb key = img.pixel(0, img.height() - 1);
        for (int yy = 0; yy < img.height(); ++yy)
            for (int xx = 0; xx < img.width(); ++xx)
                if (img.pixel(xx, yy) == key) img.setPixel(xx, yy, qRgba(0, 0, 0, 0));
        p.drawImage(x, y, img);
    }

    void text(const QRect& r, const QString& s, const QColor& c, int px, bool bold,
              int align = Qt::AlignLeft | Qt::AlignVCenter) {
        p.setFont(skinFont(px, bold));
        p.setPen(c);
        p.drawText(r, align | Qt::TextSingleLine, s);
    }

    void button(const QRect& r, const QString& caption, const QColor& ink = kSilver) {
        // QRect::bottom() is the last row inside the rectangle, so the + 1 makes the gradient span
        // the full height.
        QLinearGradient g(0, r.top(), 0, r.bottom() + 1);
        g.setColorAt(0, kSilver);
        g.setColorAt(1, kPanelGray);
        p.fillRect(r, g);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), kSilver);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), kSilver);
        // Painted after the light edges, so the dark colour wins the two corners they share.
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kSilver.darker(220));
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), kSilver.darker(220));
        text(r, caption, ink, 11, false, Qt::AlignCenter);
    }

    // Places the thumb by t, where 0 is the top or left end and 1 the bottom or right end. The
    // groove is inset by 4 pixels at both ends, and the travel is the length minus 16, which
    // leaves 8 pixels of groove for the thumb at t = 1. For a height of 60 and t = 0.7 the thumb
    // starts 4 + int(44 * 0.7) = 34 pixels below the top.
    void levelSlider(const QRect& r, bool vertical, double t) {
        const QPoint c = r.center();
        if (vertical) {
            p.fillRect(QRect(c.x() - 1, r.top() + 4, 3, r.height() - 8), QColor(8, 8, 8));
            // Covers the last column of the three-pixel groove, which gives it a lit edge.
            p.fillRect(QRect(c.x() + 1, r.top() + 4, 1, r.height() - 8), QColor(200, 200, 200));
            keyed("RxThumbV", c.x() - 6, r.top() + 4 + int((r.height() - 16) * t));
        } else {
            p.fillRect(QRect(r.left() + 4, c.y() - 1, r.width() - 8, 3), QColor(8, 8, 8));
            p.fillRect(QRect(r.left() + 4, c.y() + 1, r.width() - 8, 1), QColor(200, 200, 200));
            keyed("RxThumbH", r.left() + 4 + int((r.width() - 16) * t), c.y() - 7);
        }
    }

    void screwPanel(const QRect& r) {
        p.fillRect(r, kPanelGray);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::white);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::white);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(64, 64, 64));
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor(64, 64, 64));
    }
};

void drawView(QPainter& p, const std::vector<SkinPicture>& set, View view) {
    Stage s{set, p};
    s.picture("Image2", 0, 0);
    s.picture("Image1", 0, kUpperHeight);

    // Peak meters, the right one fills leftwards.
    for (int i = 0; i < 10; ++i) {
        // Both rows of segments grow outwards from the middle: the first from x = 126 down to 82,
        // the second from 135 up to 171. Multiplying by 73 before dividing by 10 spreads the
        // 7.3-pixel pitch, so steps are 7 or 8 pixels.
        const QColor c = i >= 8 ? kRed : i >= 5 ? kYellow : kLime;
        if (i < 7) p.fillRect(QRect(60 + 73 - (i + 1) * 73 / 10, 10, 6, 3), c);
        if (i < 6) p.fillRect(QRect(135 + i * 73 / 10, 10, 6, 3), c);
    }

    // Title strip.
    s.text(QRect(14, 15, 63, 16), "00:01:42", kSilver, 15, true, Qt::AlignCenter);
    s.picture("Image33", 12 + 67, 17 + 4);
    s.text(QRect(12 + 76, 17, 137, 15), "128 kbps 44 kHz stereo", kSilver, 11, false, Qt::AlignCenter);
    s.picture("Image18", 12 + 219, 17 + 5);
    s.picture("Image15", 12 + 234, 17 + 5);

    // Title line, label row, gauge, seek bar.
    s.text(QRect(12, 34, 246, 13), "Corvanel v1.0 (Vezodidi) - 03 Night Drive.mp3", kSilver, 11, false);
    const bool ctl = view == View::Control, radio = view == View::Radio, pls = view == View::Playlist;
    s.text(QRect(15, 49, 20, 11), "Opt", kTeal, 10, false);
    s.text(QRect(37, 49, 20, 11), "Ctl", ctl ? kLime : kTeal, 10, false);
    s.text(QRect(56, 49, 30, 11), "Radio", radio ? kLime : kTeal, 10, false);
    s.text(QRect(86, 49, 30, 11), "Video", kTeal, 10, false);
    s.text(QRect(116, 49, 20, 11), "Pls", pls ? kLime : kTeal, 10, false);
    s.picture(view == View::Playlist ? "Image40" : "Image41", 12 + 123, 48 + 2);
    s.text(QRect(12 + 153, 48, 40, 13), "42%", kTeal, 10, false);
    s.text(QRect(190, 48, 66, 13), "Volume: 75%", kLime, 10, false, Qt::AlignRight | Qt::AlignVCenter);
    // Integer arithmetic: 246 * 75 / 100 is 184, while 75 / 100 first would give 0. The same 75
    // stands in the volume text and in the volume thumb's position, so change them together.
    p.fillRect(QRect(12, 64, 246 * 75 / 100, 1), kLime);
    s.picture("Image6", 12, 68);
    s.keyed("Image3", 12 + 118, 68);

    // Transport row and volume bar.
    const char* captions[] = {"<<", ">", "| |", "#", ">>"};
    // Buttons 25 wide every 26 pixels leave a one-pixel gap; the last ends at 139, so the next
    // button starts at 141.
    for (int i = 0; i < 5; ++i) s.button(QRect(11 + i * 26, 93, 25, 17), captions[i], i == 1 ? kLime : kSilver);
    s.button(QRect(141, 93, 30, 17), "Files");
    s.picture("Image42", 180, 93);
    s.keyed("Image4", 180 + 63 * 75 / 100, 93);

    // Display area.
    if (pls) {
        p.fillRect(QRect(12, 132, 246, 132), Qt::white);
        const char* rows[] = {"01 Opening.mp3", "02 Harbour Lights.mp3", "03 Night Drive.mp3", "04 Static.wav",
                              "05 Long Way Home.mp3"};
        for (int i = 0; i < 5; ++i) {
            const QRect r(12, 132 + i * 13, 246, 13);
            // The highlighted row is the track named in the title line and counted as 03/05 in the
            // status row, so the three belong together. The bar is filled before the text and
            // spans the full width, while the text is indented by 2.
            if (i == 2) p.fillRect(r, QColor(0, 0, 128));
            s.text(r.adjusted(2, 0, 0, 0), rows[i], i == 2 ? Qt::white : kPanelGray, 11, false);
        }
    } else if (radio) {
        p.fillRect(QRect(12, 132, 246, 132), kSkinBlue);
        const char* rows[] = {"Jazz Radio", "Classic Rock FM", "Deep House Lounge", "News 24"};
        for (int i = 0; i < 4; ++i) s.text(QRect(14, 132 + i * 13, 240, 13), rows[i], kSilver, 11, false);
        s.picture("Image7", 240, 134);
        p.fillRect(QRect(12, 267, 246, 14), kSkinBlue);
        s.text(QRect(14, 267, 240, 14), "http://127.0.0.1:8000/stream", kSilver, 11, false);
    }
    if (ctl) {
        // The black stays visible as one-pixel lines around and between the two panels, which
        // cover x = 13..180 and 182..256.
        p.fillRect(QRect(12, 132, 246, 149), Qt::black);
        const QPoint o1(13, 133), o2(182, 133);
        s.screwPanel(QRect(o1, QSize(168, 147)));
        s.screwPanel(QRect(o2, QSize(75, 147)));
        s.picture("PaintEqGraph", o1.x() + 7, o1.y() + 26);
        s.picture("Image28", o1.x() + 13, o1.y() + 7);
        s.picture("Image26", o1.x() + 51, o1.y() + 7);
        s.picture("Image27", o1.x() + 89, o1.y() + 7);
        s.picture("Image30", o1.x() + 127, o1.y() + 7);
        const double bands[] = {0.2, 0.3, 0.5, 0.7, 0.6, 0.4, 0.3, 0.1};
        // The slider rectangles are 24 wide but only 19 apart, so they overlap. This works because
        // levelSlider paints no background, only the groove and the thumb near the centre.
        for (int i = 0; i < 8; ++i) s.levelSlider(QRect(o1.x() + 1 + i * 19, o1.y() + 60, 24, 60), true, bands[i]);
        s.picture("Image21", o2.x() + 2, o2.y() + 14);
        s.picture("Image24", o2.x() + 61, o2.y() + 14);
        s.levelSlider(QRect(o2.x() + 15, o2.y() + 5, 45, 32), false, 0.5);
        s.text(QRect(o2.x() + 28, o2.y() + 42, 30, 11), "00%", kTeal, 10, false);
        s.levelSlider(QRect(o2.x() + 22, o2.y() + 54, 42, 71), true, 0.3);
        s.picture("Image10", o2.x() + 26, o2.y() + 126);
    } else {
        // Runs for the playlist and the radio view alike, as the control panel fills this strip
        // itself.
        s.text(QRect(14, 267, 149, 14), "Corvanel Playing...", kPanelGray, 11, false);
        s.text(QRect(163, 267, 51, 14), "03/05", kTeal, 11, false);
        s.text(QRect(214, 267, 44, 14), "00:04:12 ", kTeal, 11, false, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Has to come after the status texts, which the branch above also draws in the radio view.
    if (radio) {
        // The address field hides the status row while it is shown.
        p.fillRect(QRect(12, 267, 246, 14), kSkinBlue);
        s.text(QRect(14, 267, 240, 14), "http://127.0.0.1:8000/stream", kSilver, 11, false);
    }

    // Action row.
    const char* actions[] = {"Clear", "Del", "Load", "Save"};
    // The third button is one pixel wider, which keeps the gaps at one pixel: 188 + 34 = 222, and
    // the next starts at 223.
    const int xs[] = {120, 154, 188, 223}, ws[] = {33, 33, 34, 33};
    for (int i = 0; i < 4; ++i) s.button(QRect(xs[i], 291, ws[i], 17), actions[i]);
}

}  // namespace

QImage composePreview(const std::vector<SkinPicture>& set) {
    constexpr int gap = 10;
    QImage out(3 * kWindowWidth + 4 * gap, kWindowHeight + 2 * gap, QImage::Format_RGB32);
    out.fill(QColor(210, 214, 220));
    const View views[] = {View::Playlist, View::Control, View::Radio};
    for (int i = 0; i < 3; ++i) {
        // A new painter for each view starts without the previous translation and clip. It is
        // destroyed at the end of the pass, before another painter opens on the same image.
        QPainter p(&out);
        p.translate(gap + i * (kWindowWidth + gap), gap);
        // Set after the translation, so the clip is in window coordinates and keeps a view from
        // spilling into the gap or its neighbour.
        p.setClipRect(0, 0, kWindowWidth, kWindowHeight);
        drawView(p, set, views[i]);
    }
    return out;
}

}  // namespace skingen
