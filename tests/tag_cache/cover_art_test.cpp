// Which picture stands for a track: the embedded one, copied once into the
// cache, else the image beside the file that says it is the cover.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "cover_art/cover_art.h"
#include "ffmpeg_media.h"

namespace {

// True only when the whole content was accepted. An existing file is truncated, and f closes the
// file when it goes out of scope.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray Contents(const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct BesideCase {
    const char* name;
    std::vector<const char*> files;
    const char* expected;  // "" for none
};

class CoverBeside : public ::testing::TestWithParam<BesideCase> {};

TEST_P(CoverBeside, IsTheImageNamedAsTheCover) {
    QTemporaryDir dir;
    ASSERT_TRUE(Write(dir.filePath("track.ogg"), "not read"));
    for (const char* name : GetParam().files) ASSERT_TRUE(Write(dir.filePath(name), "\xFF\xD8 image"));
    const QByteArray found = CoverBesideFile(QFile::encodeName(dir.filePath("track.ogg")));
    const std::string expected = GetParam().expected;
    EXPECT_EQ(found.toStdString(),
              expected.empty() ? "" : QFile::encodeName(dir.filePath(expected.c_str())).toStdString());
}

// CoverBeforeFolder creates folder.jpg first and still expects cover.png, so the name decides and
// not the order of creation. FolderBeforeFront also shows that case is ignored in the match but
// kept in the returned path. In NeverTheBack, "back" rules out cover_back.png although "cover" is
// in it too, and in OtherImages an image with no cover word in its name is not taken even when
// nothing better is there.
INSTANTIATE_TEST_SUITE_P(Names, CoverBeside,
                         ::testing::Values(BesideCase{"Cover", {"cover.jpg"}, "cover.jpg"},
                                           BesideCase{"CoverBeforeFolder", {"folder.jpg", "cover.png"}, "cover.png"},
                                           BesideCase{"FolderBeforeFront", {"front.jpg", "Folder.JPG"}, "Folder.JPG"},
                                           BesideCase{"NeverTheBack", {"back.jpg", "cover_back.png"}, ""},
                                           BesideCase{"BackBesideFront", {"back.jpg", "front.webp"}, "front.webp"},
                                           BesideCase{"AlbumArt", {"AlbumArtSmall.jpg"}, "AlbumArtSmall.jpg"},
                                           BesideCase{"PlainestName", {"cover-large.jpg", "cover.jpg"}, "cover.jpg"},
                                           BesideCase{"NotAnImage", {"cover.txt", "cover.pdf"}, ""},
                                           BesideCase{"OtherImages", {"scan1.jpg", "booklet.png"}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each test gets a folder of its own with a small red PNG to embed. The cache path lies in that
// folder but is not created here, so the lookup under test starts without a cache directory.
class EmbeddedCover : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        picture = dir.filePath("picture.png").toStdString();
        // The source is one second of red video, and "-frames:v 1" keeps a single frame of it as
        // the still picture. A fatal failure here also keeps the test body from running.
        ASSERT_TRUE(test_media::Ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=32x32:d=1", "-frames:v", "1"}, picture));
    }
    // A FLAC file with PICTURE embedded (or none), NAME in the folder.
    QByteArray Flac(const char* name, const std::string& embedded) {
        const std::string out = dir.filePath(name).toStdString();
        std::vector<std::string> args{"-f", "lavfi", "-i", test_media::Sine(440, 44100, 1)};
        // The sine is input 0 and the picture input 1, and both must be mapped to reach the
        // output. "-c:v copy" embeds the PNG without encoding it again, which lets a test compare
        // the cached copy with picture.png byte for byte.
        if (!embedded.empty())
            args.insert(args.end(),
                        {"-i", embedded, "-map", "0", "-map", "1", "-c:v", "copy", "-disposition:v", "attached_pic"});
        // Comes after the last "-i", because ffmpeg applies an option to the next file named:
        // before the picture it would count as an input option.
        args.insert(args.end(), {"-c:a", "flac"});
        // EXPECT and not ASSERT, since a fatal assertion can only return from a void function.
        EXPECT_TRUE(test_media::Ffmpeg(args, out));
        return QFile::encodeName(QString::fromStdString(out));
    }
    QByteArray Cache() const { return QFile::encodeName(dir.filePath("cache")); }

    QTemporaryDir dir;
    std::string picture;
};

TEST_F(EmbeddedCover, IsWrittenOnceIntoTheCacheAndWinsOverTheFolder) {
    // Put there before the lookup, so that the embedded picture has a rival to win over.
    ASSERT_TRUE(Write(dir.filePath("cover.jpg"), "\xFF\xD8 beside"));
    const QByteArray track = Flac("a.flac", picture);
    const QByteArray found = FindCoverArt(track, Cache());
    ASSERT_TRUE(found.startsWith(Cache() + "/")) << found.toStdString();
    EXPECT_TRUE(found.endsWith(".png"));
    EXPECT_EQ(Contents(found), Contents(QFile::encodeName(QString::fromStdString(picture))));
    // Noted before the second lookup: if that one wrote the copy again, the time could move on
    // even though path and content stay the same.
    const QDateTime written = QFileInfo(QFile::decodeName(found)).lastModified();
    // A second track with the same picture shares the copy.
    EXPECT_EQ(FindCoverArt(Flac("b.flac", picture), Cache()), found);
    EXPECT_EQ(QFileInfo(QFile::decodeName(found)).lastModified(), written);
    // Counts the whole cache folder, so a second copy under another name would show here.
    EXPECT_EQ(QDir(QFile::decodeName(Cache())).entryList(QDir::Files).size(), 1);
}

TEST_F(EmbeddedCover, WithoutOneTheFolderImageIsTaken) {
    ASSERT_TRUE(Write(dir.filePath("folder.jpg"), "\xFF\xD8 beside"));
    // The empty second argument leaves out the picture input, so this FLAC holds audio only.
    EXPECT_EQ(FindCoverArt(Flac("a.flac", {}), Cache()), QFile::encodeName(dir.filePath("folder.jpg")));
}

// A picture past the bound is passed over, the track still has the folder's.
TEST_F(EmbeddedCover, ATwentyMegabytePictureIsPassedOver) {
    // At 3 bytes a pixel in rgb24 the raw picture is 2600 x 2600 x 3 = 20,280,000 bytes.
    const std::string big = dir.filePath("big.png").toStdString();
    // Noise does not compress: a 2600x2600 picture of it is some 20 MB as PNG.
    ASSERT_TRUE(test_media::Ffmpeg(
        {"-f", "lavfi", "-i", "nullsrc=s=2600x2600,geq=random(1)*255:128:128", "-frames:v", "1", "-pix_fmt", "rgb24"},
        big));
    // Checks the premise first: with a picture within kMaxCoverBytes the lookup below would say
    // nothing about the bound.
    ASSERT_GT(QFileInfo(QString::fromStdString(big)).size(), kMaxCoverBytes);
    ASSERT_TRUE(Write(dir.filePath("cover.jpg"), "\xFF\xD8 beside"));
    EXPECT_EQ(FindCoverArt(Flac("a.flac", big), Cache()), QFile::encodeName(dir.filePath("cover.jpg")));
}

}  // namespace
