// File URIs from the desktop's chooser turned back into the bytes that name
// the file.
#include <gtest/gtest.h>

#include "file_chooser/file_uri.h"

namespace {

TEST(LocalPathOfFileUri, UndoesThePercentEncodingByteForByte) {
    // The expected paths are bytes, since a lone \xe9 or \xff is not valid UTF-8 and would not
    // survive as text.
    const struct {
        const char* uri;
        QByteArray path;
    } cases[] = {
        {"file:///music/caf%E9.mp3", QByteArray("/music/caf\xe9.mp3")},
        {"file:///music/caf%C3%A9.mp3", QByteArray("/music/caf\xc3\xa9.mp3")},
        {"file:///music/caf%e9.mp3", QByteArray("/music/caf\xe9.mp3")},
        {"file:///a%20b/100%25%20sure.flac", QByteArray("/a b/100% sure.flac")},
        {"file:///a%23b%3Fc.mp3", QByteArray("/a#b?c.mp3")},
        {"file://localhost/srv/x.ogg", QByteArray("/srv/x.ogg")},
        {"file:///%FF%FE/%80.wav", QByteArray("/\xff\xfe/\x80.wav")},
    };
    // Decoding happens once: "100%25%20sure" gives "100% sure", and the new percent sign starts no
    // further escape.
    for (const auto& c : cases) {
        const std::optional<QByteArray> path = LocalPathOfFileUri(QString::fromLatin1(c.uri));
        // The assertion ends the test before an empty optional could be dereferenced below.
        ASSERT_TRUE(path.has_value()) << c.uri;
        EXPECT_EQ(*path, c.path) << c.uri;
    }
}

TEST(LocalPathOfFileUri, RefusesWhatNamesNoLocalFile) {
    const char* const cases[] = {
        "https://example.org/a.mp3", "file://otherhost/a.mp3", "file:///a%00b.mp3", "relative/a.mp3", "", "file:",
    };
    // A decoded %00 would cut the path short in C file calls. A host other than localhost is
    // refused, as is a URI without a path.
    for (const char* uri : cases) EXPECT_FALSE(LocalPathOfFileUri(QString::fromLatin1(uri)).has_value()) << uri;
}

}  // namespace
