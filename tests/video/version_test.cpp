// The video component refuses a video library of another interface
// version; the test's environment puts one of the previous major version
// first in the loader's path.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "widgets/exception.h"
#include "xavideo.h"
#include "xavideo/media_player.h"

namespace {

std::string OpenError(TMediaPlayer& player) {
    try {
        player.Open("any.avi");
    } catch (const Exception& e) {
        return e.Message.toStdString();
    }
    return "(no error)";
}

TEST(VideoLibraryVersion, AnotherMajorVersionIsRefusedAtEveryOpen) {
    TMediaPlayer player(nullptr);
    const std::string refused = QStringLiteral("Cannot load the video library: version %1.0, expected %2.%3")
                                    .arg(XAV_API_VERSION_MAJOR - 1)
                                    .arg(XAV_API_VERSION_MAJOR)
                                    .arg(XAV_API_VERSION_MINOR)
                                    .toStdString();
    EXPECT_EQ(OpenError(player), refused);
    EXPECT_FALSE(player.IsOpen());
    // Not kept as loaded: the next open looks again, and refuses again.
    EXPECT_EQ(OpenError(player), refused);
    EXPECT_FALSE(player.IsOpen());
}

}  // namespace
