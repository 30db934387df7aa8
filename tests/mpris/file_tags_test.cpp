// What the desktop is told of a track that its decoder reports nothing of:
// the file's own tags, length and picture, read without playing it, for
// files made by real encoders.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <string>
#include <vector>

#include "ffmpeg_media.h"
#include "mpris_fixture.h"

namespace {

// Makes small audio files with ffmpeg, opens each as the first row of the window's list and reads
// the player's Metadata property back over the bus. FileMetadata carries the shared steps: a test
// writes its media first, then calls OpenInWindow, which also creates the bus client, and only
// then MetadataOnceTitled, which polls through that client. FileCase rows drive one parameterised
// test over several encoders and tag formats. The other tests check which source wins when the
// decoder reports too, and which picture is handed over.
struct FileCase {
    const char* name;
    const char* file;
    std::vector<std::string> options;  // ffmpeg's output options
    QByteArray appended;               // bytes written after what ffmpeg made
    const char* title;
    const char* artist;
    const char* album;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FileCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Takes the codec options by value and appends to that copy. {"-c:a", "flac"} comes back with
// eight entries: the two given, then "-metadata" before each of the title, artist and album tags.
std::vector<std::string> With(std::vector<std::string> codec, const char* title, const char* artist,
                              const char* album) {
    for (const std::string& tag :
         {std::string("title=") + title, std::string("artist=") + artist, std::string("album=") + album})
        codec.insert(codec.end(), {"-metadata", tag});
    return codec;
}

// Builds a whole ID3v1 block: 3 bytes of "TAG", three 30-byte fields, a 4-byte year, a 30-byte
// comment and one genre byte, 128 in all. Readers look for it in the last 128 bytes of a file, so
// nothing may be written after it.
QByteArray Id3v1(const char* title, const char* artist, const char* album) {
    // The last argument cuts longer text, so a field is 30 bytes whatever it is given; "Old Title"
    // is 9 bytes and 21 zeros. The count is of bytes, not characters.
    auto field = [](const char* text) { return QByteArray(text).leftJustified(30, '\0', true); };
    return "TAG" + field(title) + field(artist) + field(album) + QByteArray("2001", 4) + QByteArray(30, '\0') +
           char(255);
}

class FileMetadata : public FormTest {
protected:
    // The window opens PATH as its first row; the fake decoder reports the
    // open and nothing of the file.
    void OpenInWindow(const QByteArray& path) {
        // The list has to be on disk before StartForm, because start-up opens its first row.
        WriteProgramFile("Corvanel.pls", path + "\r\n");
        StartForm();
        service = ServeDesktopRemote(*form);
        ASSERT_EQ(service->BusName(), kMprisName);
        client = std::make_unique<BusClient>();
        // Start-up opened the first row.
        InjectInputState(0);
    }
    // Asks again until the title matches or ten seconds pass. On a timeout it still returns the
    // last map read, so the caller's own expectations fail and show what was there.
    QVariantMap MetadataOnceTitled(const QString& title) {
        QVariantMap metadata;
        BusClient::WaitFor(
            [&] {
                metadata = client->Get(kPlayer, "Metadata").toMap();
                return metadata.value("xesam:title") == title;
            },
            10000);
        return metadata;
    }
    void TearDown() override {
        // The client goes before the base class takes down what it set up.
        client.reset();
        FormTest::TearDown();
    }

    // Not deleted by this fixture; null until OpenInWindow has run.
    MprisService* service = nullptr;
    std::unique_ptr<BusClient> client;
};

// WithParamInterface adds the parameter to an existing fixture, which leaves FileMetadata itself
// usable with plain TEST_F.
class FileTags : public FileMetadata, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileTags, ReachTheDesktopWithAnEightSecondLength) {
    const FileCase& c = GetParam();
    const QByteArray path = ProgramPath(c.file);
    ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 8), c.options, path.toStdString()));
    // The block's end closes the file and so flushes the appended bytes, before the player gets to
    // open it.
    if (!c.appended.isEmpty()) {
        QFile f(QFile::decodeName(path));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(c.appended);
    }
    OpenInWindow(path);
    const QVariantMap metadata = MetadataOnceTitled(QString::fromUtf8(c.title));
    EXPECT_EQ(metadata.value("xesam:title").toString().toStdString(), c.title);
    EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{QString::fromUtf8(c.artist)});
    EXPECT_EQ(metadata.value("xesam:album").toString().toStdString(), c.album);
    // Microseconds to milliseconds. The 60 ms leave room for encoder padding: an MP3 frame is 1152
    // samples, about 26 ms at 44100 Hz, so two extra frames still pass. A missing length reads as
    // 0 and fails.
    EXPECT_NEAR(metadata.value("mpris:length").toLongLong() / 1000, 8000, 60);
}

// The name of a row becomes part of the test's name, so it must be unique and hold only letters
// and digits. ID3v2.3 has no UTF-8 text and 2.4 does, so the two non-ASCII rows take different
// decoding paths.
INSTANTIATE_TEST_SUITE_P(
    Encoders, FileTags,
    ::testing::Values(FileCase{"Id3v23Utf16",
                               "v23.mp3",
                               With({"-c:a", "libmp3lame", "-id3v2_version", "3"}, "Zoë's Song", "Ångström", "Ünïcode"),
                               {},
                               "Zoë's Song",
                               "Ångström",
                               "Ünïcode"},
                      FileCase{"Id3v24Cyrillic",
                               "v24.mp3",
                               With({"-c:a", "libmp3lame", "-id3v2_version", "4"}, "Группа крови", "Кино", "Звезда"),
                               {},
                               "Группа крови",
                               "Кино",
                               "Звезда"},
                      // ffmpeg writes no ID3v1 block without an ID3v2 tag: it is appended.
                      FileCase{"Id3v1Only",
                               "v1.mp3",
                               {"-c:a", "libmp3lame", "-id3v2_version", "0"},
                               Id3v1("Old Title", "Old Artist", "Old Album"),
                               "Old Title",
                               "Old Artist",
                               "Old Album"},
                      FileCase{"Flac",
                               "a.flac",
                               With({"-c:a", "flac"}, "Flac Song", "Flac Artist", "Flac Album"),
                               {},
                               "Flac Song",
                               "Flac Artist",
                               "Flac Album"},
                      FileCase{"Ogg",
                               "a.ogg",
                               With({"-c:a", "libvorbis"}, "Ogg Song", "Ogg Artist", "Ogg Album"),
                               {},
                               "Ogg Song",
                               "Ogg Artist",
                               "Ogg Album"},
                      FileCase{"Opus",
                               "a.opus",
                               With({"-c:a", "libopus"}, "Opus Song", "Opus Artist", "Opus Album"),
                               {},
                               "Opus Song",
                               "Opus Artist",
                               "Opus Album"},
                      FileCase{"M4a",
                               "a.m4a",
                               With({"-c:a", "aac"}, "M4a Song", "M4a Artist", "M4a Album"),
                               {},
                               "M4a Song",
                               "M4a Artist",
                               "M4a Album"}),
    [](const auto& info) { return std::string(info.param.name); });

// The decoder says what plays now; the file fills in what it leaves out.
TEST_F(FileMetadata, TheDecodersReportsComeFirst) {
    const QByteArray path = ProgramPath("both.flac");
    ASSERT_TRUE(
        test_media::Generate(test_media::Sine(440, 44100, 8),
                             {"-c:a", "flac", "-metadata", "title=File Title", "-metadata", "artist=File Artist",
                              "-metadata", "album_artist=File Band", "-metadata", "track=3"},
                             path.toStdString()));
    OpenInWindow(path);
    xa_message duration{};
    duration.type = XA_MSG_STREAM_DURATION;
    // Five seconds against the file's eight, so the length shows which source it came from.
    duration.u.duration = 5;
    Inject(duration);
    std::vector<xa_property> items{{"TITLE", XA_PROPERTY_TEXT, "Decoder Title"}};
    xa_message properties{};
    properties.type = XA_MSG_STREAM_PROPERTIES;
    // The message only points into the vector, which must neither grow nor go away while the
    // message is in use.
    properties.u.properties.count = uint32_t(items.size());
    properties.u.properties.items = items.data();
    Inject(properties);

    QVariantMap metadata;
    // Only the file gives an album artist, so its arrival shows the tags have been read. Waiting
    // for the title would not do: the decoder's own could be there before them.
    BusClient::WaitFor(
        [&] {
            metadata = client->Get(kPlayer, "Metadata").toMap();
            return metadata.contains("xesam:albumArtist");
        },
        10000);
    EXPECT_EQ(metadata.value("xesam:title"), "Decoder Title");
    // 5 s in microseconds; the file's own length would give about 8000000.
    EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 5000000);
    EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"File Artist"});
    EXPECT_EQ(metadata.value("xesam:albumArtist").toStringList(), QStringList{"File Band"});
    EXPECT_EQ(metadata.value("xesam:trackNumber").toInt(), 3);
}

class FilePictures : public FileMetadata {};

// The picture URL names a file that holds the picture.
TEST_F(FilePictures, AnEmbeddedFlacPictureIsHandedOverAsAFile) {
    const std::string picture = ProgramPath("picture.png").toStdString();
    ASSERT_TRUE(test_media::Ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=16x16:d=1", "-frames:v", "1"}, picture));
    QFile source(QString::fromStdString(picture));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray pictureBytes = source.readAll();

    const QByteArray flac = ProgramPath("pictured.flac");
    // Copying the video stream keeps the PNG's bytes as they are, which lets the test compare the
    // handed-over file byte for byte.
    ASSERT_TRUE(test_media::Ffmpeg(
        {"-f", "lavfi", "-i", test_media::Sine(440, 44100, 1), "-i", picture, "-map", "0", "-map", "1", "-c:a", "flac",
         "-c:v", "copy", "-disposition:v", "attached_pic", "-metadata", "title=Pictured"},
        flac.toStdString()));
    OpenInWindow(flac);
    const QString url = MetadataOnceTitled("Pictured").value("mpris:artUrl").toString();
    // With no picture the value is an empty string, which stops the test here.
    ASSERT_TRUE(url.startsWith("file://")) << url.toStdString();
    QFile art(QUrl(url).toLocalFile());
    ASSERT_TRUE(art.open(QIODevice::ReadOnly)) << url.toStdString();
    EXPECT_EQ(art.readAll(), pictureBytes);
}

TEST_F(FilePictures, ACoverBesideAnOggFile) {
    // ffmpeg does not create the directory it writes into.
    QDir().mkpath(QFile::decodeName(ProgramPath("album")));
    const QByteArray ogg = ProgramPath("album/song.ogg");
    ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 1),
                                     {"-c:a", "libvorbis", "-metadata", "title=Beside"}, ogg.toStdString()));
    ASSERT_TRUE(test_media::Ffmpeg({"-f", "lavfi", "-i", "color=c=green:s=16x16:d=1", "-frames:v", "1"},
                                   ProgramPath("album/cover.jpg").toStdString()));
    // The second picture has the same bytes as the first, so only the path can tell which was
    // chosen; hence the check below compares paths, not contents.
    QFile::copy(QFile::decodeName(ProgramPath("album/cover.jpg")), QFile::decodeName(ProgramPath("album/back.jpg")));
    OpenInWindow(ogg);
    const QString url = MetadataOnceTitled("Beside").value("mpris:artUrl").toString();
    EXPECT_EQ(QUrl(url).toLocalFile(), QFile::decodeName(ProgramPath("album/cover.jpg")));
}

}  // namespace
