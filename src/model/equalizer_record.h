#pragma once
// The decoder's equalizer record made from the window's nine band levels
// (the eight band sliders, then the hidden ninth above 16 kHz): each band
// fills a run of the record's 32 entries, lowest first, the same on both
// channels.
#include <array>

#include "xaudio.h"

// The first of the record's entries each band fills; band k fills up to
// the entry before the next band's first.
inline constexpr std::array<int, 10> kBandFirstEntry = {0, 1, 2, 3, 4, 5, 7, 11, 19, 32};

// Levels -100..100, as the sliders give them.
xa_equalizer EqualizerRecord(const std::array<int, 9>& bandLevels);
