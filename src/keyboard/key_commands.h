#pragma once
// The keys of skinned players: z previous, x play, c pause, v stop, b next,
// s shuffle, r repeat (off, the list, one track), j the jump box,
// space play or pause, Left and Right seek 5 s, Up and Down the volume,
// Delete removes the playlist's selected row, Return plays it; + and - and
// Ctrl+Up and Ctrl+Down set the volume in every view; Ctrl+D doubles the
// window's size and gives it back. Each asks the player's command a click
// runs. They are seen before the focused control (the window's key preview)
// and leave it the keys it uses itself: every key but Ctrl+Up, Ctrl+Down
// and Ctrl+D to the address field, the arrows to a focused slider, Up and
// Down to a focused list box.
#include <functional>

#include "widgets/events.h"

class PlayerCommands;
class PlayerState;

// What a key goes to, as the window tells it.
struct KeyWindow {
    enum class Focus {
        Window,     // no control of its own takes keys
        TextField,  // takes every key
        Slider,     // takes the arrows
        List,       // takes Up and Down
        Playlist,   // takes Up and Down; Return plays its selected row
    };
    Focus Focused = Focus::Window;
    // The playlist's selected row, -1 for none.
    int SelectedRow = -1;
    // Removes the selected row where Delete does (the playlist view);
    // empty elsewhere.
    std::function<void()> RemoveSelectedRow;
};

// A key the window saw; true when it ran a command (the key is then used).
bool RunKeyCommand(PlayerCommands& commands, const PlayerState& state, const KeyWindow& window, int key,
                   TShiftState shift);
