#pragma once
// The tests of a binary run against the real window on a desktop of their
// own: a private Xvfb on a number the server picks, with the xcb platform,
// and a private session bus, so that nothing reaches the user's bus and
// libdbus never starts one of its own for the display; no sound is played
// to the desktop.

// Starts the bus and the display, runs every test with the program's
// application object, stops them; the tests' exit status, 1 when the bus
// or Xvfb did not start.
int RunTestsOnAPrivateDisplay(int argc, char** argv);
