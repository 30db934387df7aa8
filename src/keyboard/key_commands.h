#pragma once
// The keys of skinned players: z previous, x play, c pause, v stop, b next,
// space play or pause, Left and Right seek 5 s, Up and Down the volume,
// Delete removes the playlist's selected row, Return plays it. Each runs the
// handler its button runs. They are seen before the focused control (the
// window's key preview) and leave it the keys it uses itself: every key to
// the address field, the arrows to a focused slider, Up and Down to a
// focused list box.
#include "widgets/events.h"

class TForm1;

// A key the window saw; clears Key when it ran a command.
void RunKeyCommand(TForm1& form, int& Key, TShiftState Shift);
