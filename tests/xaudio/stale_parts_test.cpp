// The real library with one of its own libraries from another build: the
// open that needs it fails with an input error that names the file and says
// why, nothing is called through the stale table, and once the library of
// this build is put back the same open plays. Each test runs in a process
// of its own, so what it loads is its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "radio_server.h"
#include "xaudio/xaudio_player.h"
#include "xaudio_test_support.h"

namespace {

struct StaleCase {
    const char* library;  // the file the loader looks for
    const char* stale;    // the stale build of it
    const char* input;    // a file whose open needs it, or "station"
};

void PrintTo(const StaleCase& c, std::ostream* out) { *out << c.library; }

class StaleParts : public ::testing::TestWithParam<StaleCase> {
protected:
    void SetUp() override {
        if (!QFile::exists(REAL_XAUDIO_PATH)) GTEST_SKIP() << "the decoder library is not built: " << REAL_XAUDIO_PATH;
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"libxaudio.so", "libxaudio_media.so", "libxaudio_ffmpeg.so", "libxaudio_http.so"}) {
            if (name == std::string(GetParam().library)) continue;
            ASSERT_TRUE(CopyBuilt(name)) << name;
        }
        ASSERT_TRUE(QFile::copy(GetParam().stale, dir.filePath(GetParam().library)));
        player.XaudioPath = dir.filePath("libxaudio.so");
        player.OutputMode = XA_OUTPUT_NONE;
        player.OnNotifyInputState = [&](TObject*, int s) { inputStates.push_back(s); };
        player.OnNotifyInputError = [&](TObject*, const QString& text) { errors.push_back(text); };
        player.OnNotifyOutputError = [&](TObject*, const QString& text) { outputErrors.push_back(text); };
        ASSERT_NO_THROW(player.Init());
        ASSERT_TRUE(MakeTone(dir.filePath("tone.wav"), 1, {"-c:a", "pcm_s16le"}));
        ASSERT_TRUE(MakeTone(dir.filePath("tone.flac"), 1, {"-c:a", "flac"}));
        ASSERT_TRUE(MakeTone(dir.filePath("tone.mp3"), 2, {"-c:a", "libmp3lame", "-b:a", "128k"}));
        QFile mp3(dir.filePath("tone.mp3"));
        ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
        const QByteArray bytes = mp3.readAll();
        station.SetAudio(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        station.Start();
    }

    bool CopyBuilt(const char* name) {
        return QFile::copy(QFileInfo(REAL_XAUDIO_PATH).dir().filePath(name), dir.filePath(name));
    }

    QByteArray Input() const {
        const QString input = GetParam().input;
        return input == "station" ? QByteArray::fromStdString(station.Url("/station"))
                                  : QFile::encodeName(dir.filePath(input));
    }

    QTemporaryDir dir;
    radio_test::RadioServer station;
    TXaudioPlayer player{nullptr};
    std::vector<int> inputStates;
    std::vector<QString> errors;
    std::vector<QString> outputErrors;
};

TEST_P(StaleParts, AreRefusedWithTheReasonUntilThisBuildsIsBack) {
    player.InputOpen(Input());
    ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); }));
    ASSERT_FALSE(inputStates.empty());
    EXPECT_NE(inputStates.back(), XA_INPUT_OPEN);
    const std::string error = errors.back().toStdString();
    EXPECT_TRUE(errors.back().startsWith("Cannot load the media library: ")) << error;
    EXPECT_TRUE(errors.back().contains(GetParam().library)) << error;
    EXPECT_TRUE(errors.back().contains("is from another build")) << error;
    EXPECT_TRUE(outputErrors.empty()) << outputErrors.front().toStdString();

    ASSERT_TRUE(QFile::remove(dir.filePath(GetParam().library)));
    ASSERT_TRUE(CopyBuilt(GetParam().library));
    const size_t states = inputStates.size(), reasons = errors.size();
    player.InputOpen(Input());
    ASSERT_TRUE(WaitUntil([&] { return inputStates.size() > states; }));
    DrainPostedEvents();
    EXPECT_EQ(inputStates.back(), XA_INPUT_OPEN);
    EXPECT_EQ(errors.size(), reasons) << errors.back().toStdString();
}

INSTANTIATE_TEST_SUITE_P(OwnLibraries, StaleParts,
                         ::testing::Values(StaleCase{"libxaudio_media.so", STALE_MEDIA_PATH, "tone.wav"},
                                           StaleCase{"libxaudio_ffmpeg.so", STALE_FFMPEG_PATH, "tone.flac"},
                                           StaleCase{"libxaudio_http.so", STALE_HTTP_PATH, "station"}),
                         [](const ::testing::TestParamInfo<StaleCase>& info) {
                             const std::string name = info.param.library;
                             return name.substr(std::string("libxaudio_").size(),
                                                name.find('.') - std::string("libxaudio_").size());
                         });

}  // namespace
