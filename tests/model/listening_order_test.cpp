#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "model/listening.h"
#include "model/listening_order.h"

namespace {

using Step = PlayOrder::Step;
using Repeat = Listening::Repeat;

// The rows that Next gives, one after the other, from `current`.
std::vector<int> Nexts(PlayOrder& order, int current, int count, int times, Step step = Step::Asked) {
    std::vector<int> rows;
    for (int i = 0; i < times; ++i) {
        current = order.Next(current, count, step);
        rows.push_back(current);
    }
    return rows;
}

}  // namespace

TEST(ListeningOrder, InListOrderEachRepeatModeEndsTheListAsItSays) {
    struct Case {
        Repeat repeat;
        Step step;
        int current;
        int next, previous;
    };
    // Four rows. List repeating: the wrap at both ends the player always had.
    for (const Case& c : {
             Case{Repeat::List, Step::Asked, 3, 0, 2},
             Case{Repeat::List, Step::TrackEnded, 3, 0, 2},
             Case{Repeat::List, Step::Asked, 0, 1, 3},
             Case{Repeat::List, Step::Asked, -1, 0, 3},
             Case{Repeat::Off, Step::TrackEnded, 3, -1, 2},
             Case{Repeat::Off, Step::Asked, 3, -1, 2},
             Case{Repeat::Off, Step::Asked, 0, 1, -1},
             Case{Repeat::Track, Step::TrackEnded, 2, 2, 1},
             Case{Repeat::Track, Step::Asked, 2, 3, 1},  // a track asked for is the next one
             Case{Repeat::Track, Step::Asked, 3, 0, 2},
         }) {
        SCOPED_TRACE(testing::Message() << "repeat " << int(c.repeat) << " from " << c.current);
        Listening settings;
        settings.SetRepeat(c.repeat);
        ListeningOrder order(settings, 1);
        EXPECT_EQ(order.Next(c.current, 4, c.step), c.next);
        EXPECT_EQ(order.Previous(c.current, 4), c.previous);
    }
    Listening settings;
    ListeningOrder order(settings, 1);
    EXPECT_EQ(order.Next(0, 0, Step::Asked), -1);
    EXPECT_EQ(order.Previous(0, 0), -1);
}

TEST(ListeningOrder, ShuffledEveryTrackPlaysOnceBeforeAnyPlaysAgain) {
    for (uint32_t seed : {1U, 2U, 3U, 42U}) {
        SCOPED_TRACE(seed);
        Listening settings;
        ListeningOrder order(settings, seed);
        settings.SetShuffle(true);
        const int count = 12;
        // Eight Nexts from row 4 visit eight tracks, none twice, and not the list's order.
        const std::vector<int> eight = Nexts(order, 4, count, 8);
        EXPECT_EQ(std::set<int>(eight.begin(), eight.end()).size(), 8U);
        EXPECT_EQ(std::count(eight.begin(), eight.end(), 4), 0);
        EXPECT_NE(eight, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 0}));
        // The whole round: the other eleven, then a new round begins, not with the last one heard.
        const std::vector<int> rest = Nexts(order, eight.back(), count, 3);
        std::set<int> round(eight.begin(), eight.end());
        round.insert(rest.begin(), rest.end());
        round.insert(4);
        EXPECT_EQ(round.size(), size_t(count));
        const int first_of_next_round = order.Next(rest.back(), count, Step::TrackEnded);
        EXPECT_NE(first_of_next_round, rest.back());
        EXPECT_GE(first_of_next_round, 0);
    }
}

TEST(ListeningOrder, ShuffledPreviousRetracesWhatPlayed) {
    Listening settings;
    ListeningOrder order(settings, 7);
    settings.SetShuffle(true);
    std::vector<int> played = {5};
    for (int row : Nexts(order, 5, 10, 4)) played.push_back(row);
    int current = played.back();
    for (auto it = played.rbegin() + 1; it != played.rend(); ++it) {
        current = order.Previous(current, 10);
        EXPECT_EQ(current, *it);
    }
    // Before the first of the order: the list repeats, so the order's last; with repeat off, nothing.
    EXPECT_GE(order.Previous(current, 10), 0);
    settings.SetRepeat(Repeat::Off);
    EXPECT_EQ(order.Previous(current, 10), -1);
}

TEST(ListeningOrder, ShuffleOnStartsFromTheCurrentTrackAndAChangedListDrawsAnew) {
    Listening settings;
    ListeningOrder order(settings, 3);
    EXPECT_EQ(order.Next(2, 6, Step::Asked), 3);
    settings.SetShuffle(true);
    // The current track is the first of the new order: Previous has nothing before it but the wrap.
    const std::vector<int> round = Nexts(order, 2, 6, 5);
    EXPECT_EQ(std::count(round.begin(), round.end(), 2), 0);
    EXPECT_EQ(std::set<int>(round.begin(), round.end()).size(), 5U);

    // Rows added: a new order of the eight, starting from the current track.
    order.RowsChanged(round[1], 8);
    const std::vector<int> after = Nexts(order, round[1], 8, 7);
    std::set<int> all(after.begin(), after.end());
    all.insert(round[1]);
    EXPECT_EQ(all.size(), 8U);

    // Off again: the list order.
    settings.SetShuffle(false);
    EXPECT_EQ(order.Next(4, 8, Step::Asked), 5);
}

TEST(Listening, TheRepeatStepCyclesOffListTrackAndSignalsEachChange) {
    Listening settings;
    int changes = 0;
    QObject::connect(&settings, &Listening::Changed, [&] { ++changes; });
    EXPECT_EQ(settings.RepeatMode(), Repeat::List);
    settings.StepRepeat();
    EXPECT_EQ(settings.RepeatMode(), Repeat::Track);
    settings.StepRepeat();
    EXPECT_EQ(settings.RepeatMode(), Repeat::Off);
    settings.StepRepeat();
    EXPECT_EQ(settings.RepeatMode(), Repeat::List);
    settings.SetShuffle(false);  // no change, no signal
    settings.SetShuffle(true);
    EXPECT_EQ(changes, 4);
}
