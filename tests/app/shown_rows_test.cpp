// The rows named from tags over the real track store: what a view asks for
// is read before the rest of the list, the rest is read in the background
// a part at a time, and a burst of files read is shown in few repaints.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ffmpeg_media.h"
#include "model/playlist.h"
#include "tag_cache/track_info_store.h"
#include "track_display/shown_rows.h"

namespace {

class RowsFromTags : public ::testing::Test {
protected:
    // ROWS copies of one tagged FLAC, each under a name of its own.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString first = dir.filePath("0.flac");
        ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 1),
                                         {"-c:a", "flac", "-metadata", "title=Same", "-metadata", "artist=Band"},
                                         first.toStdString()));
        std::vector<QByteArray> paths{QFile::encodeName(first)};
        for (int i = 1; i < kRows; ++i) {
            const QString copy = dir.filePath(QString("%1.flac").arg(i));
            ASSERT_TRUE(QFile::copy(first, copy));
            paths.push_back(QFile::encodeName(copy));
        }
        list.Assign(paths);
    }
    QString Row(int row) { return shown.data(shown.index(row, 0), Qt::DisplayRole).toString(); }

    static constexpr int kRows = 300;
    // Rows a tall view shows at once.
    static constexpr int kShown = 100;
    QTemporaryDir dir;
    Playlist list;
    TrackInfoStore store{QFile::encodeName(dir.filePath("cache"))};
    ShownRows shown{list, store};
};

TEST_F(RowsFromTags, TheRowsShownAreReadBeforeTheRestOfTheList) {
    QSignalSpy known(&store, &KnownTracks::Known);
    shown.SetFromTags(true);
    // Drawn while the whole list waits in the background.
    EXPECT_EQ(Row(kRows - 1), QString("%1. %2.flac").arg(kRows).arg(kRows - 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row(kRows - 1) == QString("%1. Band - Same").arg(kRows); }, 10000));
    std::vector<QByteArray> order;
    for (const QList<QVariant>& args : known) order.push_back(args.at(0).toByteArray());
    const auto asked = std::find(order.begin(), order.end(), list.Path(kRows - 1));
    ASSERT_NE(asked, order.end());
    EXPECT_LT(asked - order.begin(), kRows / 2) << "the row shown waited behind the list";
}

TEST_F(RowsFromTags, TheRestIsReadInTheBackgroundAndShownInFewRepaints) {
    shown.SetFromTags(true);
    // What a view does: it asks for the rows it shows, and again at each change.
    for (int row = 0; row < kShown; ++row) Row(row);
    int repaints = 0;
    QObject::connect(&shown, &QAbstractItemModel::dataChanged, [&](const QModelIndex& first, const QModelIndex& last) {
        ++repaints;
        for (int row = first.row(); row <= last.row(); ++row) Row(row);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.FactsOf(list.Path(kRows - 1)).has_value(); }, 20000))
        << "the background never reached the last row";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row(kShown - 1) == QString("%1. Band - Same").arg(kShown); }, 5000));
    for (int row = 0; row < kShown; ++row) EXPECT_EQ(Row(row), QString("%1. Band - Same").arg(row + 1));
    EXPECT_LT(repaints, kShown / 10) << "a repaint for each file read";
}

}  // namespace
