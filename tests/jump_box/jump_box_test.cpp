/*
 * Drives a JumpBox the way a user does, with key clicks sent to its text field, and reads the
 * outcome from the list view's model and the Chosen signal. The fixture shows a box over five
 * paths and finds its two widgets by object name. The tag test builds a box of its own with a
 * TrackInfoStore and a generated FLAC file, and compares searches before and after the store has
 * reported. The main at the end creates the QApplication before the tests run, since widgets
 * cannot exist without one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <QFile>
#include <QTemporaryDir>

#include "ffmpeg_media.h"
#include "jump_box/jump_box.h"
#include "model/known_tracks.h"
#include "tag_cache/track_info_store.h"
#include "model/playlist.h"

namespace {

class JumpBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // The paths are picked to tell matches apart: two names hold "T07", one of them with an
        // accent, T70 has the digits swapped, and the last has "t07" in its folder only.
        playlist.Append({"/music/T01.mp3", "/music/T07.mp3", "/music/Björk - T07 (live).mp3", "/music/T70.mp3",
                         "/other/t07/Song.mp3"});
        box = std::make_unique<JumpBox>(playlist, nullptr);
        box->Reset();
        box->show();
        text = box->findChild<QLineEdit*>("JumpText");
        rows = box->findChild<QListView*>("JumpRows");
        ASSERT_NE(text, nullptr);
        ASSERT_NE(rows, nullptr);
    }
    // Reads the rows from the model in their order, so the tests see what the filter leaves
    // whether or not it is painted.
    std::vector<QString> Shown() const {
        std::vector<QString> shown;
        for (int i = 0; i < rows->model()->rowCount(); ++i)
            shown.push_back(rows->model()->index(i, 0).data().toString());
        return shown;
    }
    Playlist playlist;
    // Members are destroyed in reverse order, so the box goes before the playlist it was built on.
    std::unique_ptr<JumpBox> box;
    QLineEdit* text = nullptr;
    QListView* rows = nullptr;
};

}  // namespace

TEST_F(JumpBoxTest, TypingFiltersTheRowsByWhatTheyShowAndReturnPlaysTheChosenOne) {
    EXPECT_EQ(Shown().size(), 5U);
    QTest::keyClicks(text, "t07");
    // The folder's name is not what the row shows.
    EXPECT_EQ(Shown(), (std::vector<QString>{"2. T07.mp3", "3. Björk - T07 (live).mp3"}));
    QSignalSpy chosen(box.get(), &JumpBox::Chosen);
    // Chosen carries the zero-based playlist row, not the place among the matches: Down reaches
    // the second match, numbered 3, so the value is 2.
    QTest::keyClick(text, Qt::Key_Down);
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().front().toInt(), 2);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(JumpBoxTest, AccentsAndCaseAsideBackspaceWidensAndEscapeCloses) {
    QTest::keyClicks(text, "BJORK");
    EXPECT_EQ(Shown(), (std::vector<QString>{"3. Björk - T07 (live).mp3"}));
    // Five presses delete the five letters of "BJORK", and an empty text shows the whole list
    // again.
    for (int i = 0; i < 5; ++i) QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(Shown().size(), 5U);
    QTest::keyClicks(text, "nothing like it");
    EXPECT_TRUE(Shown().empty());
    QSignalSpy chosen(box.get(), &JumpBox::Chosen);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(chosen.size(), 0);
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(chosen.size(), 0);
}

TEST_F(JumpBoxTest, AnEditedListIsSearchedAgain) {
    // "t7" must appear unbroken: T70 holds it, while T07 has a zero between.
    QTest::keyClicks(text, "t7");
    EXPECT_EQ(Shown(), (std::vector<QString>{"4. T70.mp3"}));
    playlist.Append({"/music/T77.mp3"});
    EXPECT_EQ(Shown(), (std::vector<QString>{"4. T70.mp3", "6. T77.mp3"}));
    playlist.Remove(3);
    // The text is now "t77". The new row still says 6 although it has moved up one place, because
    // a removal does not renumber.
    QTest::keyClicks(text, "7");
    EXPECT_EQ(Shown(), (std::vector<QString>{"6. T77.mp3"}));
}

// Once a file's tags are known, its row is also found by its title, artist
// and album, whatever the case and accents; before, by its name alone.
TEST(JumpBoxTags, FindsByTitleArtistAndAlbumOnceTheyAreKnown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tagged = dir.filePath("01.flac");
    ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 1),
                                     {"-c:a", "flac", "-metadata", "title=Zoë's Song", "-metadata", "artist=Ångström",
                                      "-metadata", "album=Blue Hour"},
                                     tagged.toStdString()));
    // The copy carries the same tags under another name, so a tag matches rows 1 and 2 while "zoe"
    // as a file name matches row 2 alone.
    ASSERT_TRUE(QFile::copy(tagged, dir.filePath("zoe.flac")));
    Playlist playlist;
    playlist.Append({QFile::encodeName(tagged), QFile::encodeName(dir.filePath("zoe.flac")), "/gone/Blue.mp3"});
    TrackInfoStore store(QFile::encodeName(dir.filePath("cache")));
    JumpBox box(playlist, nullptr, &store);
    box.Reset();
    box.show();
    auto* text = box.findChild<QLineEdit*>("JumpText");
    auto* rows = box.findChild<QListView*>("JumpRows");
    // Clears the field first so that searches do not add up, then returns the number before the
    // first dot: "2. zoe.flac" gives 2.
    auto found = [&](const char* typed) {
        text->clear();
        QTest::keyClicks(text, QString::fromUtf8(typed));
        std::vector<int> shown;
        for (int i = 0; i < rows->model()->rowCount(); ++i)
            shown.push_back(rows->model()->index(i, 0).data().toString().section('.', 0, 0).toInt());
        return shown;
    };
    // Unread, only the name of the copy says "zoe".
    EXPECT_EQ(found("zoe"), std::vector<int>{2});
    // The spy must exist before the request, or an early signal would be missed. The loop below
    // waits for three signals, one for each path.
    QSignalSpy known(&store, &KnownTracks::Known);
    store.Request(playlist.Paths(), false);
    while (known.size() < 3) ASSERT_TRUE(known.wait(10000));
    const struct {
        const char* typed;
        std::vector<int> rows;
    } cases[] = {
        {"zoe", {1, 2}},        // a title, and a name
        {"ANGSTROM", {1, 2}},   // the artist, its accents aside
        {"blue hour", {1, 2}},  // the album
        {"blue", {1, 2, 3}},    // a name as well
        {"song ang", {}},       // nothing across two of them
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.typed), c.rows) << c.typed;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QApplication has already taken the arguments it knows out of argc and argv, so GoogleTest
    // sees only the rest.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
