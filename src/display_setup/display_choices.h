#pragma once
// Qt's X11 connection, chosen before the application makes it, and only
// where the user's environment chose nothing.
//
// The window repaints small parts of itself a few dozen times a second
// while it plays (the scrolling title, the seek bar). Through shared memory
// each copy makes the next paint wait for the X server and brings back a
// completion event that wakes the program once more; through the socket it
// is a few kilobytes with neither.
//
// GLib's event loop stays: the desktop's widgets theme may show GTK's own
// dialogs, which need it.
class TDisplayChoices {
public:
    // Sets what the user left unset.
    TDisplayChoices();
    // Once the application is made: takes out again what was set here, so
    // that programs started from the player get Qt's defaults.
    void Connected();

private:
    bool set_ = false;
};
