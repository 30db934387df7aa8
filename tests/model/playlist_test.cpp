// The playlist model: its rows and their numbers, the current track kept
// apart from any view's selection through every edit, the one next-row
// rule, and the list file's content taken over and given back.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "model/list_file_form.h"
#include "model/play_order.h"
#include "model/playlist.h"

namespace {

using Paths = std::vector<QByteArray>;

// Goes through index and data as a view does, so the texts compared are those the user sees,
// number included.
QStringList Rows(const Playlist& list) {
    QStringList rows;
    for (int i = 0; i < list.Count(); ++i) rows << list.data(list.index(i), Qt::DisplayRole).toString();
    return rows;
}

}  // namespace

// No play order is set here, so this pins the rule a Playlist has by itself. A track that ended
// and a step asked for lead to the same row, and a list of one row leads back to itself.
TEST(PlayOrderTest, TheNextRowWrapsAtBothEnds) {
    struct Case {
        int current;
        int count;
        int next;
        int previous;
    };
    const Case cases[] = {
        {-1, 0, -1, -1},  // an empty list has nothing to play
        {-1, 3, 0, 2},    // no current track: Next the first, Previous the last
        {0, 3, 1, 2},    {1, 3, 2, 0}, {2, 3, 0, 1}, {0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.count);
        Playlist list;
        Paths paths;
        for (int i = 0; i < c.count; ++i) paths.push_back("/" + QByteArray::number(i) + ".mp3");
        list.Assign(paths);
        // SetCurrent takes -1 for no current track, which the first two cases rely on.
        list.SetCurrent(c.current);
        EXPECT_EQ(list.NextRow(), c.next);
        EXPECT_EQ(list.NextRow(PlayOrder::Step::TrackEnded), c.next);
        EXPECT_EQ(list.PreviousRow(), c.previous);
    }
}

// A row past the end becomes the first and a row below zero the last, however far out it lies. Row
// 7 of 3 gives 0, where a modulo would give 1, and row -5 gives 2. An empty list gives -1.
TEST(PlayOrderTest, TheWrapIsNotModular) {
    struct Case {
        int row;
        int count;
        int wrapped;
    };
    const Case cases[] = {{3, 3, 0}, {7, 3, 0}, {-1, 3, 2}, {-5, 3, 2}, {1, 3, 1}, {5, 0, -1}, {-1, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(WrapRow(c.row, c.count), c.wrapped) << c.row << " of " << c.count;
}

TEST(PlaylistTest, RowsKeepTheirNumbersAndLaterOnesContinueFromTheCount) {
    Playlist list;
    // Checks the model's signals and indexes during every edit, and aborts the test at the first
    // breach of the rules that views depend on.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.Append({"/m/a.mp3", "/m/b.mp3", "c.mp3"});
    list.Remove(1);
    // The new row is numbered from the count, not from the highest number in use: two rows remain,
    // so it gets 3, and two rows then say 3.
    list.Append({"/x/y/x.wav"});
    EXPECT_EQ(Rows(list), (QStringList{"1. a.mp3", "3. c.mp3", "3. x.wav"}));
    EXPECT_EQ(list.Paths(), (Paths{"/m/a.mp3", "c.mp3", "/x/y/x.wav"}));
    EXPECT_EQ(list.ListFileContent(), QByteArray("/m/a.mp3\r\nc.mp3\r\n/x/y/x.wav\r\n"));
    // Rows outside the list are ignored, both past the end and below zero.
    list.Remove(7);
    list.Remove(-1);
    EXPECT_EQ(list.Count(), 3);
    // A replaced list counts from 1 again. An empty path still makes a row, with nothing after its
    // number.
    list.Assign({"/n.mp3", ""});
    EXPECT_EQ(Rows(list), (QStringList{"1. n.mp3", "2. "}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ListFileContent(), QByteArray());
}

TEST(PlaylistTest, TheCurrentTrackStaysTheSameTrackThroughEdits) {
    struct Case {
        const char* edit;
        std::function<void(Playlist&)> apply;
        int current;  // before: row 2 of five
    };
    // The current track follows its row, not its path. The two replaced lists hold "/c.mp3" at row
    // 2 again, the very path that was current, and still end with no current track.
    const Case cases[] = {
        {"a row before it removed", [](Playlist& l) { l.Remove(0); }, 1},
        {"a row after it removed", [](Playlist& l) { l.Remove(4); }, 2},
        {"itself removed", [](Playlist& l) { l.Remove(2); }, -1},
        {"rows appended", [](Playlist& l) { l.Append({"/f.mp3"}); }, 2},
        {"the list cleared", [](Playlist& l) { l.Clear(); }, -1},
        {"the list replaced",
         [](Playlist& l) {
             l.Assign({"/a.mp3", "/b.mp3", "/c.mp3"});
         },
         -1},
        {"the list file read", [](Playlist& l) { l.AssignListFile("/a.mp3\r\n/b.mp3\r\n/c.mp3\r\n"); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Playlist list;
        list.Assign({"/a.mp3", "/b.mp3", "/c.mp3", "/d.mp3", "/e.mp3"});
        list.SetCurrent(2);
        // Taken before the edit, since the row may have moved by the time the path is compared.
        const QByteArray playing = list.Path(2);
        // The spies start after the list is set up, so they count the signals of the one edit.
        QSignalSpy moved(&list, &Playlist::CurrentChanged);
        QSignalSpy edited(&list, &Playlist::Edited);
        c.apply(list);
        EXPECT_EQ(list.Current(), c.current);
        if (c.current >= 0) {
            EXPECT_EQ(list.Path(c.current), playing);
        }
        // CurrentChanged reports the row number: if row 2 is still current nothing is sent, and a
        // shift to 1 or a loss to -1 is sent once.
        EXPECT_EQ(moved.size(), c.current == 2 ? 0 : 1);
        EXPECT_EQ(edited.size(), 1);
    }
    Playlist list;
    list.Assign({"/a.mp3"});
    // In a list of one row, 1 is the first row past the end.
    list.SetCurrent(1);
    EXPECT_EQ(list.Current(), -1) << "no row past the end is current";
}

TEST(PlaylistTest, ListFileContentIsReadAsTheListFileReaderReadsIt) {
    // These mix the line endings, leave the last line open, and hold blank lines and bytes that
    // are not valid UTF-8. The content with a NUL inside needs its length given, or the byte array
    // would stop at the NUL.
    const QByteArray contents[] = {
        QByteArray(""),
        QByteArray("/a.mp3\r\n/b.mp3\r\n"),
        QByteArray("/a.mp3\r\n/b.mp3"),
        QByteArray("/a.mp3\n/b.mp3\r\n"),
        QByteArray("/a.mp3\r/b.mp3\r\n"),
        QByteArray("/a.mp3\r\r\n\r\n/b.mp3\r\n"),
        QByteArray("\r\n"),
        QByteArray("\n\r"),
        QByteArray("/a.mp3\r\n/b\0.mp3\r\n/c.mp3\r\n", 24),
        QByteArray("/caf\xe9/\xff.wav\r\n"),
    };
    for (const QByteArray& content : contents) {
        // Percent encoding makes the control bytes readable in a failure message.
        SCOPED_TRACE(content.toPercentEncoding().toStdString());
        Playlist list;
        list.AssignListFile(content);
        // The expected rows come from ParseListFile itself, so this test holds the playlist and
        // the reader together; it does not say what either should make of a given content.
        EXPECT_EQ(list.Paths(), ParseListFile(content));
        EXPECT_EQ(list.ListFileContent(), FormatListFile(ParseListFile(content)));
        for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Number(i), i + 1);
    }
}

TEST(PlaylistTest, ThePlayOrderIsAskedAndToldOfEveryEdit) {
    // The record lives outside the order because the playlist takes ownership of the order. It is
    // declared before the list, so the reference kept in the order stays valid until the list is
    // gone.
    struct Recorded {
        std::vector<std::string> calls;
    };
    // Steps opposite to the list, so a result from the playlist's own rule could not pass for this
    // one. From row 1, Next gives 0 and Previous gives 2.
    class Reversed : public PlayOrder {
    public:
        explicit Reversed(Recorded& r) : r_(r) {}
        int Next(int current, int count, Step step) override {
            r_.calls.push_back("next " + std::to_string(current) + (step == Step::TrackEnded ? " ended" : " asked"));
            return WrapRow(current - 1, count);
        }
        // Leaves no record, so PreviousRow is checked by its result alone.
        int Previous(int current, int count) override { return WrapRow(current + 1, count); }
        void RowsChanged(int current, int count) override {
            r_.calls.push_back("rows " + std::to_string(current) + "/" + std::to_string(count));
        }

    private:
        Recorded& r_;
    };
    Recorded r;
    Playlist list;
    list.Assign({"/a.mp3", "/b.mp3", "/c.mp3"});
    list.SetPlayOrder(std::make_unique<Reversed>(r));
    list.SetCurrent(1);
    EXPECT_EQ(list.NextRow(PlayOrder::Step::TrackEnded), 0);
    EXPECT_EQ(list.PreviousRow(), 2);
    // The order must be told after the current row has been adjusted: removing row 0 moves the
    // current track from 1 to 0 and leaves two rows, hence "rows 0/2". The "rows -1/3" at the head
    // of the record comes from SetPlayOrder, which tells a new order about the list at once.
    list.Remove(0);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"rows -1/3", "next 1 ended", "rows 0/2"}));
}

// A list's titles stay with their rows through every edit; a stream row
// shows its title, a file row keeps showing its file's name.
TEST(PlaylistTest, ListTitlesStayWithTheirRowsThroughEdits) {
    using Titles = std::vector<QString>;
    // Files and streams alternate. The last address ends in a slash, so without a title there is
    // no name to show for it.
    const Paths four{"/m/a.mp3", "http://radio.example:8000/live", "/m/c.mp3", "https://b.example/"};
    const std::vector<RowExtras> titled = ExtrasWithTitles({"Song A", "Radio One", "", "Radio Two"});
    struct Case {
        const char* edit;
        std::function<void(Playlist&)> apply;
        QStringList rows;
        Titles titles;
    };
    const Case cases[] = {
        {"as given",
         [](Playlist&) {},
         {"1. a.mp3", "2. Radio One", "3. c.mp3", "4. Radio Two"},
         {"Song A", "Radio One", "", "Radio Two"}},
        {"a titled row before others removed",
         [](Playlist& l) { l.Remove(1); },
         {"1. a.mp3", "3. c.mp3", "4. Radio Two"},
         {"Song A", "", "Radio Two"}},
        {"an untitled row removed",
         [](Playlist& l) { l.Remove(2); },
         {"1. a.mp3", "2. Radio One", "4. Radio Two"},
         {"Song A", "Radio One", "Radio Two"}},
        {"rows appended, some titled",
         [](Playlist& l) {
             l.Append({"http://c.example/", "/m/e.mp3"}, ExtrasWithTitles({"", "Song E"}));
         },
         {"1. a.mp3", "2. Radio One", "3. c.mp3", "4. Radio Two", "5. ", "6. e.mp3"},
         {"Song A", "Radio One", "", "Radio Two", "", "Song E"}},
        {"rows appended without titles",
         [](Playlist& l) { l.Append({"http://c.example/x"}); },
         {"1. a.mp3", "2. Radio One", "3. c.mp3", "4. Radio Two", "5. x"},
         {"Song A", "Radio One", "", "Radio Two", ""}},
        {"a title given and one taken",
         [](Playlist& l) {
             // The title of a file row is stored without changing its text. Empty extras take a
             // title away, which leaves the stream row with its number only.
             l.SetExtras(2, {"Song C"});
             l.SetExtras(3, {});
         },
         {"1. a.mp3", "2. Radio One", "3. c.mp3", "4. "},
         {"Song A", "Radio One", "Song C", ""}},
        {"the list replaced", [](Playlist& l) { l.Assign({"http://z.example/"}); }, {"1. "}, {""}},
        {"the list file read", [](Playlist& l) { l.AssignListFile("http://z.example/\r\n"); }, {"1. "}, {""}},
        {"the list cleared", [](Playlist& l) { l.Clear(); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Playlist list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
        list.Assign(four, titled);
        c.apply(list);
        EXPECT_EQ(Rows(list), c.rows);
        EXPECT_EQ(list.ListTitles(), c.titles);
        for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.ListTitle(i), c.titles[size_t(i)]) << i;
        // Titles never reach the list file: it holds the paths alone.
        EXPECT_FALSE(list.ListFileContent().contains("Radio"));
    }
}

TEST(PlaylistTest, AChangedTitleIsSignalledForItsRowOnly) {
    Playlist list;
    list.Assign({"/a.mp3", "http://b.example/", "/c.mp3"});
    // Both spies come after Assign, so the signals of filling the list are not counted.
    QSignalSpy changed(&list, &Playlist::dataChanged);
    QSignalSpy edited(&list, &Playlist::Edited);
    list.SetExtras(1, {"Radio"});
    list.SetExtras(1, {"Radio"});  // no change, no signal
    list.SetExtras(5, {"past the end"});
    // Stops the test here if the count is wrong, because the lines below index into the first
    // signal.
    ASSERT_EQ(changed.size(), 1);
    // The two arguments are the first and last changed index; both at row 1 means that no other
    // row is redrawn.
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(edited.size(), 1);
    EXPECT_EQ(list.Text(1), "2. Radio");
}
