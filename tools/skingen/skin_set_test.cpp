#include "desktop_icons.h"
#include "icon_pictures.h"
#include "panel_pictures.h"
#include "skin_set.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {

using skingen::findPicture;
using skingen::SkinPicture;

const std::vector<SkinPicture>& skin() {
    static const std::vector<SkinPicture> set = skingen::skinPictures();
    return set;
}

QImage argb(const QImage& img) { return img.convertToFormat(QImage::Format_ARGB32); }

class SkinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "skingen_test";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) app_ = new QGuiApplication(argc, argv);
    }
    static inline QGuiApplication* app_ = nullptr;
};

TEST_F(SkinTest, EveryPictureHasItsSize) {
    const std::map<QString, QSize> sizes = {
        {"Image2", {270, 117}},      {"Image1", {270, 200}}, {"Image3", {10, 16}},  {"Image4", {10, 16}},
        {"Image5", {10, 16}},        {"Image43", {10, 16}},  {"Image6", {246, 16}}, {"Image42", {73, 16}},
        {"Image7", {15, 15}},        {"Image9", {25, 15}},   {"Image10", {25, 15}}, {"Image14", {8, 7}},
        {"Image15", {8, 7}},         {"Image17", {8, 7}},    {"Image18", {8, 7}},   {"Image19", {12, 11}},
        {"Image20", {12, 11}},       {"Image21", {12, 11}},  {"Image22", {12, 11}}, {"Image23", {12, 11}},
        {"Image24", {12, 11}},       {"Image25", {25, 15}},  {"Image26", {25, 15}}, {"Image27", {25, 15}},
        {"Image28", {25, 15}},       {"Image29", {25, 15}},  {"Image30", {25, 15}}, {"Image33", {8, 7}},
        {"Image34", {8, 7}},         {"Image35", {8, 7}},    {"Image36", {8, 7}},   {"Image37", {8, 7}},
        {"Image38", {8, 7}},         {"Image40", {19, 10}},  {"Image41", {19, 10}}, {"ImageBack", {150, 32}},
        {"PaintEqGraph", {150, 32}}, {"RxThumbV", {14, 8}},  {"RxThumbH", {8, 14}}, {"Corvanel", {16, 16}},
        {"Corvanel32", {32, 32}},
    };
    std::map<QString, QSize> expected = sizes;
    for (int i = 0; i < 18; ++i) expected[QStringLiteral("ImageList1_%1").arg(i, 2, 10, QChar('0'))] = {16, 16};
    ASSERT_EQ(skin().size(), expected.size());
    for (const SkinPicture& pic : skin()) {
        ASSERT_TRUE(expected.count(pic.name)) << pic.name.toStdString();
        EXPECT_EQ(pic.image.size(), expected[pic.name]) << pic.name.toStdString();
    }
}

// The thumbs and knobs are drawn keyed on their bottom-left pixel: it must be
// olive, the corners around the rounded or pointed shape too, and the shape
// itself must cover the middle without a single olive pixel.
TEST_F(SkinTest, KeyedPicturesAreOliveOutsideTheirShape) {
    const QRgb olive = qRgb(128, 128, 0);
    for (const char* name : {"Image3", "Image4", "Image5", "Image43", "RxThumbV", "RxThumbH"}) {
        const QImage img = argb(findPicture(skin(), name));
        const int w = img.width(), h = img.height();
        EXPECT_EQ(img.pixel(0, h - 1), olive) << name;
        EXPECT_EQ(img.pixel(w - 1, h - 1), olive) << name;
        EXPECT_EQ(img.pixel(0, 0), olive) << name;
        for (int y = 1; y < h / 2; ++y)
            for (int x = 1; x < w - 1; ++x) EXPECT_NE(img.pixel(x, y), olive) << name << " at " << x << "," << y;
    }
    // The pointed lower end of the bar thumbs: the bottom row's left and right
    // quarters show the track.
    for (const char* name : {"Image3", "Image4", "Image5"}) {
        const QImage img = argb(findPicture(skin(), name));
        for (int x : {0, 1, 2, 7, 8, 9}) EXPECT_EQ(img.pixel(x, 14), olive) << name << " x " << x;
        EXPECT_NE(img.pixel(4, 13), olive) << name;
    }
    EXPECT_EQ(argb(findPicture(skin(), "Image3")), argb(findPicture(skin(), "Image43")));
    EXPECT_NE(argb(findPicture(skin(), "Image3")), argb(findPicture(skin(), "Image4")));
    EXPECT_NE(argb(findPicture(skin(), "Image3")), argb(findPicture(skin(), "Image5")));
}

// Small pictures blend into the strip or panel they are placed on.
TEST_F(SkinTest, SmallPicturesShareTheirGroundColour) {
    struct Case {
        const char* name;
        QRgb ground;
        QPoint at;
    };
    const QRgb blue = qRgb(128, 128, 255), gray = qRgb(128, 128, 128);
    const Case cases[] = {
        {"Image14", blue, {3, 0}},  {"Image15", blue, {3, 0}},    {"Image17", blue, {0, 0}},
        {"Image18", blue, {0, 0}},  {"Image33", blue, {7, 0}},    {"Image34", blue, {3, 3}},
        {"Image35", blue, {0, 0}},  {"Image38", blue, {0, 0}},    {"Image7", blue, {0, 0}},
        {"Image9", gray, {0, 0}},   {"Image10", gray, {24, 14}},  {"Image19", gray, {0, 10}},
        {"Image22", gray, {11, 0}}, {"Image28", gray, {0, 14}},   {"Image29", gray, {24, 0}},
        {"Image25", gray, {0, 14}}, {"ImageBack", gray, {0, 31}}, {"PaintEqGraph", gray, {0, 31}},
    };
    for (const Case& c : cases) EXPECT_EQ(argb(findPicture(skin(), c.name)).pixel(c.at), c.ground) << c.name;
}

// The curve picture is keyed on its bottom-left pixel (panel gray), so its
// dark face must not contain that colour, and the 0 level lies at y 16.
TEST_F(SkinTest, EqualizerBackgroundSurvivesKeyingAndMarksTheZeroLevel) {
    EXPECT_EQ(skingen::equalizerY(0), 16);
    EXPECT_EQ(skingen::equalizerY(100), 3);
    EXPECT_EQ(skingen::equalizerY(-100), 28);
    const QImage back = argb(findPicture(skin(), "ImageBack"));
    const QRgb key = back.pixel(0, 31);
    for (int y = 1; y < 31; ++y)
        for (int x = 1; x < 149; ++x) ASSERT_NE(back.pixel(x, y), key) << x << "," << y;
    const QImage first = argb(findPicture(skin(), "PaintEqGraph"));
    EXPECT_EQ(first.pixel(3, 16), qRgb(255, 255, 0));
    EXPECT_EQ(first.pixel(147, 16), qRgb(255, 255, 0));
    EXPECT_NE(back.pixel(3, 16), qRgb(255, 255, 0));
}

// Under the two strips the skin is strip blue, so the strips' own panels
// and the pictures on them meet it without a seam.
TEST_F(SkinTest, WindowHalvesCarryTheStripsAndTheDarkScreens) {
    const QImage upper = argb(findPicture(skin(), "Image2"));
    const QImage lower = argb(findPicture(skin(), "Image1"));
    const QRgb blue = qRgb(128, 128, 255);
    for (const QRect& r : {QRect(12, 17, 246, 16), QRect(12, 48, 246, 13)})
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) ASSERT_EQ(upper.pixel(x, y), blue);
    // The display area (window y 132, lower half y 15) is a dark screen.
    for (QPoint pt : {QPoint(12, 15), QPoint(257, 15), QPoint(12, 146), QPoint(257, 146)})
        EXPECT_LT(qGray(lower.pixel(pt)), 40) << pt.x() << "," << pt.y();
    // Meter slots are black behind the LEDs.
    for (QPoint pt : {QPoint(60, 10), QPoint(207, 12)}) EXPECT_LT(qGray(upper.pixel(pt)), 20);
}

TEST_F(SkinTest, TrayPicturesAreDrawnOnTransparentGround) {
    for (int i = 0; i < 18; ++i) {
        const QString name = QStringLiteral("ImageList1_%1").arg(i, 2, 10, QChar('0'));
        const QImage img = argb(findPicture(skin(), name));
        ASSERT_TRUE(img.hasAlphaChannel()) << name.toStdString();
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) opaque += qAlpha(img.pixel(x, y)) > 200;
        EXPECT_GT(opaque, 12) << name.toStdString();
        EXPECT_EQ(qAlpha(img.pixel(0, 0)) + qAlpha(img.pixel(15, 0)), 0) << name.toStdString();
    }
}

// Two runs write the same bytes, and the committed folder is what the
// generator draws now (so nobody edits a picture by hand or forgets to
// regenerate).
TEST_F(SkinTest, OutputIsReproducibleAndMatchesTheCommittedSkin) {
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    QString error;
    ASSERT_TRUE(skingen::writeSkin(skingen::skinPictures(), first.path(), &error)) << error.toStdString();
    ASSERT_TRUE(skingen::writeSkin(skingen::skinPictures(), second.path(), &error)) << error.toStdString();
    const QDir committed(QStringLiteral(SKIN_ASSETS_DIR));
    QStringList names = committed.entryList({"*.png"}, QDir::Files, QDir::Name);
    QStringList generated = QDir(first.path()).entryList({"*.png"}, QDir::Files, QDir::Name);
    EXPECT_EQ(names, generated);
    for (const QString& file : generated) {
        QFile a(QDir(first.path()).filePath(file)), b(QDir(second.path()).filePath(file));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << file.toStdString();
        const QImage fresh = argb(QImage(QDir(first.path()).filePath(file)));
        const QImage stored = argb(QImage(committed.filePath(file)));
        EXPECT_EQ(fresh, stored) << file.toStdString() << " differs from the committed picture";
    }
}

}  // namespace

// The scalable icon is the smoothed design: well-formed SVG whose bars stand
// where the 256-pixel icon shows lime, eight pixels to a unit.
TEST_F(SkinTest, ScalableIconDrawsTheBarsOfThePixelIcons) {
    QXmlStreamReader svg(skingen::programIconSvg());
    std::vector<QRectF> lime;
    while (!svg.atEnd()) {
        svg.readNext();
        if (svg.isStartElement() && svg.name() == u"rect" && svg.attributes().value("fill") == u"#00ff00") {
            const auto a = svg.attributes();
            lime.emplace_back(a.value("x").toDouble(), a.value("y").toDouble(), a.value("width").toDouble(),
                              a.value("height").toDouble());
        }
    }
    ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    ASSERT_EQ(lime.size(), 3u);
    const QImage big = argb(skingen::programIcon(256));
    const QRgb green = qRgb(0, 255, 0);
    for (const QRectF& bar : lime) {
        const QPoint inside((bar.center() * 8).toPoint());
        EXPECT_EQ(big.pixel(inside), green) << bar.x();
        EXPECT_EQ(big.pixel(int(bar.left() * 8) + 2, int(bar.top() * 8) + 2), green) << bar.x();
        EXPECT_NE(big.pixel(int(bar.left() * 8) + 2, int(bar.top() * 8) - 3), green) << bar.x();
    }
    for (int size : skingen::kDesktopIconSizes) EXPECT_EQ(skingen::programIcon(size).size(), QSize(size, size));
    // The 32-pixel skin icon and the desktop's are one picture.
    EXPECT_EQ(argb(skingen::programIcon(32)), argb(findPicture(skin(), "Corvanel32")));
}
