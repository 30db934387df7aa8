// The titles file beside the list file: the titles a list gave its rows
// come back to the same rows at the next start, and to no other row.
#include <gtest/gtest.h>

#include "model/playlist.h"
#include "playlist_formats/list_titles_file.h"

namespace {

using Paths = std::vector<QByteArray>;
using Titles = std::vector<QString>;

TEST(ListTitlesFile, TitlesComeBackToTheRowsThatHadThem) {
    Playlist before;
    before.Append({"/m/a.mp3", "http://r.example/one", "/m/tab\there.mp3", "http://r.example/two", "/m/a.mp3"},
                  ExtrasWithTitles({"", "<b>Radio</b> One", "Tabbed", "Radio Two", ""}));
    // Removing the untitled first row moves the titled ones up, so Radio One goes from row 2 to
    // row 1 in the saved text. The second /m/a.mp3 ends as row 4; it has no title and so gets no
    // line.
    before.Remove(0);
    const QByteArray saved = FormatListTitles(before);
    // A line holds the row counted from 1, the title and the path, with tabs between them. The
    // path comes last, so a tab inside it, as in row 2, does not end it.
    EXPECT_EQ(saved, QByteArray("1\t<b>Radio</b> One\thttp://r.example/one\n2\tTabbed\t/m/tab\there.mp3\n"
                                "3\tRadio Two\thttp://r.example/two\n"));
    Playlist after;
    after.AssignListFile(before.ListFileContent());
    EXPECT_EQ(TakeListTitles(after, saved), 3);
    EXPECT_EQ(after.ListTitles(), before.ListTitles());
    EXPECT_EQ(after.Text(0), "1. <b>Radio</b> One");
}

TEST(ListTitlesFile, ALineThatNamesNoRowOfTheListGivesNothing) {
    struct Case {
        const char* why;
        QByteArray line;
    };
    const Case cases[] = {
        {"another path on that row (the list was edited elsewhere)", "2\tWrong\thttp://r.example/gone\n"},
        {"a row past the end", "4\tLate\thttp://r.example/one\n"},
        {"no row", "\tNone\thttp://r.example/one\n"},
        {"row zero", "0\tZero\thttp://r.example/one\n"},
        {"not a number", "x\tX\thttp://r.example/one\n"},
        {"no path", "1\tCut\n"},
        {"an empty title", "1\t\thttp://r.example/one\n"},
        {"a path only begun", "1\tShort\thttp://r.example/on\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Playlist list;
        list.AssignListFile("http://r.example/one\r\n/m/b.mp3\r\nhttp://r.example/three\r\n");
        // The bad line is followed by a good one for row 3, so a result of 1 shows that the bad
        // line was passed over without ending the reading. To give its title, a line needs a row
        // from 1 to 3 and the whole path of that row; a path that lacks its last letter does not
        // match.
        EXPECT_EQ(TakeListTitles(list, c.line + "3\tThree\thttp://r.example/three\n"), 1);
        EXPECT_EQ(list.ListTitles(), (Titles{"", "", "Three"}));
    }
}

TEST(ListTitlesFile, WhatAHandEditedFileHoldsIsShownAsPlainText) {
    Playlist list;
    list.AssignListFile("http://r.example/one\r\n");
    // The control byte between the words becomes a space, and the CR at the end of the title is
    // dropped.
    TakeListTitles(list, "1\tRadio\x01One\r\thttp://r.example/one\n");
    EXPECT_EQ(list.ListTitle(0), "Radio One");
}

TEST(ListTitlesFile, ListsWithoutTitlesHaveNothingToWrite) {
    Playlist list;
    list.AssignListFile("/m/a.mp3\r\nhttp://r.example/one\r\n");
    EXPECT_TRUE(FormatListTitles(list).isEmpty());
    EXPECT_EQ(ListTitlesFileBeside("/home/u/.local/share/corvanel/Corvanel.pls"),
              "/home/u/.local/share/corvanel/Corvanel.titles");
}

}  // namespace
