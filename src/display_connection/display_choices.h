#pragma once
// Qt's X11 connection and event loop, chosen before the application makes
// them, and only where the user's environment chose nothing.
//
// The window repaints small parts of itself a few dozen times a second
// while it plays (the scrolling title, the seek bar). Through shared memory
// each copy makes the next paint wait for the X server and brings back a
// completion event that wakes the program once more; through the socket it
// is a few kilobytes with neither. GLib's loop runs a prepare and a check
// pass over all its sources at each of the memory readout's hundred ticks a
// second; Qt's own loop does without.
#include <vector>

class TDisplayChoices {
public:
    // Sets the variables the user left unset.
    TDisplayChoices();
    // Once the application is made: takes out again what was set here, so
    // that programs started from the player get Qt's defaults.
    void Connected();

private:
    std::vector<const char*> set_;
};
