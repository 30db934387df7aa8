// The store reads on its own thread and tells when it knows; a later run
// takes what an earlier one read while the file is unchanged, and drops a
// damaged cache.
#include <gtest/gtest.h>

#include <utime.h>

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <set>

#include "ffmpeg_media.h"
#include "tag_cache/track_info_store.h"

namespace {

class Store : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QByteArray Path(const char* name) const { return QFile::encodeName(dir.filePath(name)); }
    QByteArray Cache() const { return Path("cache"); }
    QByteArray Make(const char* name, const char* title) {
        EXPECT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 2),
                                         {"-c:a", "flac", "-metadata", std::string("title=") + title},
                                         dir.filePath(name).toStdString()));
        return Path(name);
    }
    // Requests PATHS and waits until each is known.
    static void ReadAll(TrackInfoStore& store, const std::vector<QByteArray>& paths, bool urgent = false) {
        QSignalSpy known(&store, &TrackInfoStore::Known);
        store.Request(paths, urgent);
        std::set<QByteArray> told;
        while (told.size() < std::set<QByteArray>(paths.begin(), paths.end()).size()) {
            ASSERT_TRUE(known.wait(10000)) << "told " << told.size() << " of " << paths.size();
            for (const QList<QVariant>& args : known) told.insert(args.at(0).toByteArray());
            known.clear();
        }
    }

    QTemporaryDir dir;
};

TEST_F(Store, ReadsOnItsThreadAndTellsWhatItKnows) {
    const QByteArray a = Make("a.flac", "First"), b = Make("b.flac", "Second");
    TrackInfoStore store(Cache());
    EXPECT_FALSE(store.Find(a));
    store.Request({"http://radio.example/stream"}, true);
    ReadAll(store, {a, b, Path("missing.flac")});
    ASSERT_TRUE(store.Find(a) && store.Find(b));
    EXPECT_EQ(store.Find(a)->tags.title, "First");
    EXPECT_EQ(store.Find(b)->tags.title, "Second");
    EXPECT_NEAR(store.Find(a)->tags.lengthMs, 2000, 20);
    ASSERT_TRUE(store.Find(Path("missing.flac")));
    EXPECT_FALSE(store.Find(Path("missing.flac"))->readable);
    EXPECT_FALSE(store.Find("http://radio.example/stream"));
}

// A view asks for the rows it shows as often as it draws them: a path named
// twice, or again while it waits, is read once.
TEST_F(Store, APathAskedForAgainWhileItWaitsIsReadOnce) {
    const QByteArray a = Make("a.flac", "First"), b = Make("b.flac", "Second");
    TrackInfoStore store(Cache());
    store.Request({b, a}, false);
    ReadAll(store, {a, Path("missing.flac"), a, Path("missing.flac"), b}, true);
    EXPECT_EQ(store.Find(a)->tags.title, "First");
    EXPECT_EQ(store.Find(b)->tags.title, "Second");
}

// The next run's store answers from the cache while size and time are the
// same, and reads anew once either changed.
TEST_F(Store, ALaterRunTakesTheCacheForUnchangedFiles) {
    // Whole seconds, which utime can set again.
    const utimbuf times{1700000000, 1700000000};
    const QByteArray a = Make("a.flac", "Cached");
    ASSERT_EQ(utime(a.constData(), &times), 0);
    const qint64 size = QFileInfo(QFile::decodeName(a)).size();
    {
        TrackInfoStore store(Cache());
        ReadAll(store, {a});
    }
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(Cache() + "/tags.cache")));
    // Other tags under the same size and time: only the cache can say "Cached".
    Make("a.flac", "Fresh!");
    ASSERT_EQ(QFileInfo(QFile::decodeName(a)).size(), size);
    ASSERT_EQ(utime(a.constData(), &times), 0);
    {
        TrackInfoStore store(Cache());
        ReadAll(store, {a});
        EXPECT_EQ(store.Find(a)->tags.title, "Cached");
    }
    const utimbuf later{times.actime + 10, times.modtime + 10};
    ASSERT_EQ(utime(a.constData(), &later), 0);
    TrackInfoStore store(Cache());
    ReadAll(store, {a});
    EXPECT_EQ(store.Find(a)->tags.title, "Fresh!");
}

TEST_F(Store, ADamagedCacheIsDroppedAndWrittenAnew) {
    const QByteArray a = Make("a.flac", "Title");
    {
        TrackInfoStore store(Cache());
        ReadAll(store, {a});
    }
    QFile cache(QFile::decodeName(Cache() + "/tags.cache"));
    ASSERT_TRUE(cache.open(QIODevice::ReadWrite));
    QByteArray bytes = cache.readAll();
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
    cache.seek(0);
    cache.write(bytes);
    cache.close();
    {
        TrackInfoStore store(Cache());
        ReadAll(store, {a});
        EXPECT_EQ(store.Find(a)->tags.title, "Title");
    }
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ParseTagCache(cache.readAll()).isEmpty());
}

}  // namespace
