#pragma once
// TVumeter: prepares the peak meter of the wave output. Nothing reads a
// level from it. The wave output is the decoder's: whether it has a device
// is what the decoder found when it opened the input, not a guess from the
// system's files.
#include <QObject>

class TXaudioPlayer;

class TVumeter : public QObject {
public:
    TVumeter(QObject* owner, const TXaudioPlayer* waveOutput) : QObject(owner), waveOutput_(waveOutput) {}

    int LeftPeak = 1000;
    int RightPeak = 1000;

    // Tells the user when the input just opened has no wave output device.
    void OpenPeakMeter();

private:
    const TXaudioPlayer* waveOutput_;
    bool boxOpen_ = false;
};
