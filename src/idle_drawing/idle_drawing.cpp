// What the window draws by itself while nothing plays: at a pace that
// wakes the program about ten times a second, as little as a player's
// window asks of a desktop, instead of sixty, with every value still shown
// when it changes.
#include "app/unit1.h"

namespace {
// The memory figure is read at most every 250 ms (MemoryLoad): ticking
// every 200 ms shows each value within that, on the title's own ticks.
constexpr int kIdleReadoutMs = 200;
}  // namespace

void TForm1::PaceDrawingToPlayback(bool playing) {
    PeakTimer->SetInterval(playing ? 10 : kIdleReadoutMs);
    // The title keeps its speed in steps half as many and twice as long.
    SongName->SetSmooth(playing);
}
