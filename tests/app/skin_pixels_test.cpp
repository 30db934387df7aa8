// The skin compiled into the program is the skin in assets/skin, picture
// for picture and pixel for pixel, in the form the pictures are drawn.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "app/skin.h"

TEST(SkinPixels, EveryPictureMatchesItsFile) {
    const QDir dir(SKIN_ASSETS_DIR);
    const QStringList files = dir.entryList({"*.png"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QImage expected(dir.filePath(file));
        ASSERT_FALSE(expected.isNull());
        expected = expected.convertToFormat(expected.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                        : QImage::Format_RGB32);
        const TPicture picture = SkinPicture(QFileInfo(file).completeBaseName().toLatin1().constData());
        ASSERT_FALSE(picture.Empty());
        EXPECT_EQ(picture.Bitmap().format(), expected.format());
        EXPECT_EQ(picture.Bitmap(), expected);
    }
}

TEST(SkinPixels, UnknownNameIsAnEmptyPicture) {
    EXPECT_TRUE(SkinPicture("NoSuchPicture").Empty());
    // A prefix of a real name is not that picture.
    EXPECT_TRUE(SkinPicture("Image").Empty());
}
