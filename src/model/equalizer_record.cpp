/*
 * Spreads nine band levels over 32 entries through a table whose tenth value, 32, closes the last
 * band's run.
 */
#include "model/equalizer_record.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

xa_equalizer EqualizerRecord(const std::array<int, 9>& bandLevels) {
    xa_equalizer record{};
    // The band at index 6 fills entries 7 to 10; a level of 130 is stored as 100.
    for (size_t band = 0; band < bandLevels.size(); ++band)
        for (int e = kBandFirstEntry[band]; e < kBandFirstEntry[band + 1]; ++e)
            record.left[e] = int8_t(std::clamp(bandLevels[band], -100, 100));
    std::copy(std::begin(record.left), std::end(record.left), std::begin(record.right));
    return record;
}
