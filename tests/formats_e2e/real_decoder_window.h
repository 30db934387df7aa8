#pragma once
// The main window on the real decoder library with continuous play on,
// full levels and no sound device, its output captured to a file.
#include <QFile>

#include "captured_sound.h"
#include "form_fixture.h"

class RealDecoderWindow : public FormTest {
protected:
    void SetUp() override;
    // Starts the window with an empty playlist.
    void StartWindow();
    // Double-clicks the first row and waits until `count` inputs have
    // opened; returns the row selected at each open.
    std::vector<int> PlayFromTheFirstRow(size_t count);
    // Closes the window, which completes the capture, and reads it.
    CapturedSound FinishCapture();

    QByteArray capture;
};
