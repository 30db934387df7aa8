#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "jump_box/jump_box.h"
#include "model/playlist.h"

namespace {

class JumpBoxTest : public testing::Test {
protected:
    void SetUp() override {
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
    std::vector<QString> Shown() const {
        std::vector<QString> shown;
        for (int i = 0; i < rows->model()->rowCount(); ++i)
            shown.push_back(rows->model()->index(i, 0).data().toString());
        return shown;
    }
    Playlist playlist;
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
    QTest::keyClick(text, Qt::Key_Down);
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().front().toInt(), 2);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(JumpBoxTest, AccentsAndCaseAsideBackspaceWidensAndEscapeCloses) {
    QTest::keyClicks(text, "BJORK");
    EXPECT_EQ(Shown(), (std::vector<QString>{"3. Björk - T07 (live).mp3"}));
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
    QTest::keyClicks(text, "t7");
    EXPECT_EQ(Shown(), (std::vector<QString>{"4. T70.mp3"}));
    playlist.Append({"/music/T77.mp3"});
    EXPECT_EQ(Shown(), (std::vector<QString>{"4. T70.mp3", "6. T77.mp3"}));
    playlist.Remove(3);
    QTest::keyClicks(text, "7");
    EXPECT_EQ(Shown(), (std::vector<QString>{"6. T77.mp3"}));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
