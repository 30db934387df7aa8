// The tray menu's drawn margin: the banded gradient, the two edge lines and
// the gray title reading upwards, alone and in the real menu.
#include <QImage>
#include <QPainter>

#include "form_fixture.h"

namespace {

constexpr QRgb kGray = qRgb(128, 128, 128);

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
    void Add(int x, int y) {
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        ++count;
    }
};

Box GrayPixels(const QImage& image, const QRect& area) {
    Box b;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == kGray) b.Add(x, y);
    return b;
}

class TrayMenuDrawing : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        StartForm();
    }
    QImage DrawMargin(QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter p(&image);
        form->RxPopupMenu4DrawMargin(form->RxPopupMenu4, p, QRect(QPoint(0, 0), size));
        return image;
    }
    QRgb Palette(QPalette::ColorRole role) { return form->RxPopupMenu4->Menu()->palette().color(role).rgb(); }
};

TEST_F(TrayMenuDrawing, MarginGradientBandsAndLines) {
    const QImage m = DrawMargin({23, 640});
    // 32 bands of 20 rows from silver to (48,48,48), above the text.
    struct Row {
        int y, value;
    };
    for (Row r : {Row{0, 192}, {19, 192}, {20, 188}, {100, 169}, {300, 123}, {479, 86}}) {
        SCOPED_TRACE(r.y);
        EXPECT_EQ(m.pixel(0, r.y), qRgb(r.value, r.value, r.value));
        EXPECT_EQ(m.pixel(20, r.y), qRgb(r.value, r.value, r.value)) << "up to right - 3";
    }
    EXPECT_EQ(m.pixel(20, 639), qRgb(48, 48, 48));
    EXPECT_EQ(m.pixel(0, 639), qRgb(48, 48, 48));
    for (int y = 0; y < 640; ++y) {
        ASSERT_EQ(m.pixel(21, y), Palette(QPalette::Dark)) << y;
        ASSERT_EQ(m.pixel(22, y), Palette(QPalette::Light)) << y;
    }
    // Nothing outside the rectangle's colours: the fill leaves no gap.
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 23; ++x) ASSERT_NE(m.pixel(x, y), qRgb(255, 0, 255)) << x << "," << y;
}

TEST_F(TrayMenuDrawing, TitleReadsUpwardsFromNearTheBottom) {
    const QImage m = DrawMargin({23, 400});
    const Box text = GrayPixels(m, m.rect());
    ASSERT_GT(text.count, 40);
    EXPECT_GT(text.bottom - text.top, 4 * (text.right - text.left)) << "runs along the margin, not across";
    EXPECT_LE(text.bottom, 400 - 5);
    EXPECT_GT(text.bottom, 400 - 20) << "starts near the bottom";
    EXPECT_GT(text.top, 200) << "thirteen characters, not a column of text";
    EXPECT_LT(text.right, 21) << "clear of the edge lines";

    // The title has no descenders, so its glyphs end on one line, the
    // baseline. Reading upwards puts the baseline on the right and the ragged
    // tops of the letters on the left.
    int onRight = 0, onLeft = 0, rows = 0;
    for (int y = text.top; y <= text.bottom; ++y) {
        const Box row = GrayPixels(m, QRect(0, y, 23, 1));
        if (row.count == 0) continue;
        ++rows;
        onRight += row.right >= text.right - 1;
        onLeft += row.left <= text.left + 1;
    }
    EXPECT_GT(onRight, rows / 2);
    EXPECT_GT(onRight, 2 * onLeft);
}

TEST_F(TrayMenuDrawing, RealMenuDrawsTheMarginLeftOfItsItems) {
    QMenu* menu = form->RxPopupMenu4->Menu();
    menu->ensurePolished();
    menu->adjustSize();
    const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect margin = form->RxPopupMenu4->MarginRect();
    ASSERT_EQ(margin.width(), 23);
    ASSERT_EQ(margin.height(), menu->height() - 2 * margin.top());

    EXPECT_EQ(shot.pixel(margin.left(), margin.top()), qRgb(192, 192, 192));
    EXPECT_EQ(shot.pixel(margin.left(), margin.bottom()), qRgb(48, 48, 48));
    EXPECT_GT(GrayPixels(shot, margin).count, 40);
    // Every item, its picture included, lies right of the strip.
    for (TMenuItem* item : form->RxPopupMenu4->Items())
        EXPECT_GT(menu->actionGeometry(item->Action()).left(), margin.right()) << item->Caption().toStdString();
    // The item texts are drawn, right of the strip.
    const QRect items(margin.right() + 1, margin.top(), shot.width() - margin.right() - 2, margin.height());
    int dark = 0;
    for (int y = items.top(); y <= items.bottom(); ++y)
        for (int x = items.left(); x <= items.right(); ++x) dark += qGray(shot.pixel(x, y)) < 90;
    EXPECT_GT(dark, 100);
}

TEST_F(TrayMenuDrawing, MenusWithoutAMarginDrawNone) {
    QMenu* menu = form->RxPopupMenu2->Menu();
    menu->adjustSize();
    const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(form->RxPopupMenu2->MarginWidth(), 0);
    EXPECT_NE(shot.pixel(3, 3), qRgb(192, 192, 192));
    EXPECT_NE(shot.pixel(3, shot.height() - 4), qRgb(48, 48, 48));
    EXPECT_LT(menu->actionGeometry(form->Minimizar1->Action()).left(), 10);
}

}  // namespace
