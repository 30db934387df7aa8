#pragma once
// TMediaPlayer: plays a video file into a display window. With nothing
// open, the transport calls raise "No MCI device open".
#include <QObject>
#include <QRect>
#include <QWidget>

enum class TMPModes { mpNotReady, mpStopped, mpPlaying, mpPaused, mpOpen };

class TMediaPlayer : public QObject {
public:
    explicit TMediaPlayer(QObject* owner) : QObject(owner) {}

    bool IsOpen() const { return false; }
    TMPModes Mode() const { return TMPModes::mpNotReady; }
    // Milliseconds.
    int Length() const { return 0; }
    int Position() const { return 0; }

    void Play() { RequireOpen(); }
    void Pause() { RequireOpen(); }
    void Stop() { RequireOpen(); }

private:
    static void RequireOpen();
};
