// The window's pure rules: the time and length texts, and which entries of
// the decoder's equalizer record each band fills.
#include <gtest/gtest.h>

#include <QString>

#include "model/equalizer_record.h"
#include "model/time_text.h"

namespace {

TEST(TimeText, HoursMinutesAndSecondsTwoDigitsEach) {
    struct Case {
        uint32_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{60, "00:01:00"}, Case{3599, "00:59:59"},
                          Case{3600, "01:00:00"}, Case{39 * 60 + 25, "00:39:25"}, Case{100 * 3600 + 61, "100:01:01"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(LengthText(c.seconds), QString(c.text));
        EXPECT_EQ(TimeText(c.seconds / 3600, c.seconds % 3600 / 60, c.seconds % 60), QString(c.text));
    }
    // What the length label shows at start, and for an input without one.
    EXPECT_EQ(kNoLengthText, QString("00:00:00 "));
}

TEST(EqualizerRecord, EachBandFillsItsRunOfEntriesOnBothChannels) {
    struct Case {
        int band;
        int first, last;  // the entries it fills
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1},  {2, 2, 2},   {3, 3, 3},  {4, 4, 4},
                          {5, 5, 6}, {6, 7, 10}, {7, 11, 18}, {8, 19, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        std::array<int, 9> levels{};
        levels[size_t(c.band)] = 57;
        const xa_equalizer record = EqualizerRecord(levels);
        for (int e = 0; e < 32; ++e) {
            const int expected = e >= c.first && e <= c.last ? 57 : 0;
            EXPECT_EQ(record.left[e], expected) << e;
            EXPECT_EQ(record.right[e], expected) << e;
        }
    }
    const xa_equalizer extremes = EqualizerRecord({-100, 100, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(extremes.left[0], -100);
    EXPECT_EQ(extremes.right[1], 100);
}

}  // namespace
