/*
 * Checks text search in two layers: a needle that looks for typed text in a string, and a filter
 * that lists the rows where a needle is found. The filter is given only a row count and a
 * callback, while the tests hold the rows and can count the callback's calls to see how many were
 * searched. It keeps its last answer between calls, so the order of the Filter calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "track_search/search_text.h"
#include "track_search/track_filter.h"

TEST(SearchNeedle, FindsWhatIsTypedWhateverTheCaseAndTheAccents) {
    struct Case {
        const char* typed;
        const char* text;
        bool found;
    };
    // Accents and case differ in both directions, "bjork" in "Björk" and "BJÖRK" in "bjork", so
    // typed text and searched text must both be folded. Folding is not transliteration: "москва"
    // does not find "Moskva".
    for (const Case& c : {
             Case{"t07", "7. T07 - Seventh.mp3", true},
             Case{"T07", "7. t07.mp3", true},
             Case{"bjork", "Björk - Jóga", true},
             Case{"BJÖRK", "bjork", true},
             Case{"angstrom", "Ångström", true},
             Case{"zoe's", "Zoë's Song", true},
             Case{"café", "CAFE DEL MAR", true},
             Case{"ﬁre", "Fire", true},             // a ligature typed is its letters
             Case{"москва", "МОСКВА ночью", true},  // case outside ASCII
             Case{"москва", "Moskva", false},
             Case{"t08", "7. T07 - Seventh.mp3", false},
             Case{"seventh.mp3x", "7. T07 - Seventh.mp3", false},  // longer than the text's rest
             Case{"e", "\xc3\xa9", true},                          // a lone accented letter
             Case{"", "anything", true},
             Case{"x", "", false},
         }) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.text);
        EXPECT_EQ(SearchNeedle(QString::fromUtf8(c.typed)).FoundIn(c.text), c.found);
    }
}

TEST(SearchNeedle, TextThatIsNotUtf8IsSearchedWithoutHarm) {
    // A Latin-1 name's byte E9 decodes to the replacement character.
    EXPECT_TRUE(SearchNeedle(u"caf").FoundIn("Caf\xe9.mp3"));
    // "caf" ends before the lost byte and matches, but "café" needs a letter in its place.
    EXPECT_FALSE(SearchNeedle(u"café").FoundIn("Caf\xe9.mp3"));
}

TEST(TrackFilter, NarrowsAsTheTextGrowsAndSearchesAgainWhenItChanges) {
    const std::vector<std::string> rows = {"1. T01.mp3", "2. T07.mp3", "3. t07 (live).mp3", "4. Other.mp3",
                                           "5. T70.mp3"};
    int asked = 0;
    const TrackFilter::RowMatches matches = [&](int row, const SearchNeedle& needle) {
        ++asked;
        return needle.FoundIn(rows[static_cast<size_t>(row)]);
    };
    TrackFilter filter;
    const int count = static_cast<int>(rows.size());

    EXPECT_EQ(filter.Filter(u"", count, matches), (std::vector<int>{0, 1, 2, 3, 4}));
    // Empty text lists all rows without a single call.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(filter.Filter(u"t", count, matches), (std::vector<int>{0, 1, 2, 3, 4}));
    asked = 0;
    EXPECT_EQ(filter.Filter(u"t0", count, matches), (std::vector<int>{0, 1, 2}));
    // All five rows have a "t", "4. Other.mp3" included, so all five are asked again.
    EXPECT_EQ(asked, 5);
    asked = 0;
    // "T07" counts as a longer "t0" although the case differs. Of the rows 0, 1 and 2 found
    // before, "1. T01.mp3" drops out.
    EXPECT_EQ(filter.Filter(u"T07", count, matches), (std::vector<int>{1, 2}));
    EXPECT_EQ(asked, 3) << "only the rows the shorter text found are asked again";
    asked = 0;
    // A different text is no narrowing: the whole list again.
    EXPECT_EQ(filter.Filter(u"70", count, matches), (std::vector<int>{4}));
    // Starting from the last answer {1, 2} would have missed row 4, "5. T70.mp3".
    EXPECT_EQ(asked, 5);
    // Backspace widens again.
    EXPECT_EQ(filter.Filter(u"7", count, matches), (std::vector<int>{1, 2, 4}));
    // The list grew: it is searched whole, though the text grew too.
    asked = 0;
    // With a count of 4, row 4 is left out, and it was the only one with "70".
    EXPECT_EQ(filter.Filter(u"70", count - 1, matches), (std::vector<int>{}));
    // "70" extends "7", which had found three rows, yet four are asked: a different count makes
    // the filter discard its earlier answer.
    EXPECT_EQ(asked, count - 1);
}

TEST(TrackFilter, ForgetsItsAnswerWhenTheListChanges) {
    std::vector<std::string> rows = {"T07", "T08"};
    // Captures rows by reference, so the same callback reads the new rows once they are replaced.
    const TrackFilter::RowMatches matches = [&](int row, const SearchNeedle& needle) {
        return needle.FoundIn(rows[static_cast<size_t>(row)]);
    };
    TrackFilter filter;
    EXPECT_EQ(filter.Filter(u"t0", 2, matches), (std::vector<int>{0, 1}));
    rows = {"X", "T07"};
    // The count stays 2 and "t07" extends "t0", so nothing in the next call's arguments shows that
    // the rows are different ones.
    filter.Forget();
    EXPECT_EQ(filter.Filter(u"t07", 2, matches), (std::vector<int>{1}));
}
