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
        // What the program made of the file when it loaded it at start-up.
        const QImage expected = TPicture(QImage(dir.filePath(file))).Bitmap();
        ASSERT_FALSE(expected.isNull());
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
