#pragma once
// The tests of a binary run against the real window on an X display of
// their own: a private Xvfb, on a number the server picks, with the xcb
// platform and no sound played to the desktop.

// Starts the display, runs every test with the program's application
// object, stops the display; the tests' exit status, 1 when Xvfb did not
// start.
int RunTestsOnAPrivateDisplay(int argc, char** argv);
