#pragma once
// TMediaPlayer: plays a video file into a display window, the picture
// scaled to the display rectangle, the sound on an output of its own. With
// nothing open, the transport calls raise "No MCI device open".
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <mutex>

struct xav_video;
struct VideoLibrary;

enum class TMPModes { mpNotReady, mpStopped, mpPlaying, mpPaused, mpOpen };

class TMediaPlayer : public QObject {
public:
    explicit TMediaPlayer(QObject* owner);
    ~TMediaPlayer() override;

    // Closes the video open before, then opens this one, stopped at its
    // start. A file that cannot be played raises the media code's reason and
    // leaves nothing open.
    void Open(const QByteArray& fileName);
    void Close();
    // Where the picture goes: rect in the window's client coordinates.
    void SetDisplay(QWidget* window, const QRect& rect);

    bool IsOpen() const { return video_ != nullptr; }
    TMPModes Mode() const;
    // Milliseconds.
    int Length() const;
    int Position() const;

    // Play after the end starts again from the beginning.
    void Play();
    // Pauses when playing, resumes when paused.
    void Pause();
    void Stop();

private:
    void RequireOpen() const;
    // The library's thread: keeps the newest picture and asks the GUI
    // thread to show it, once per batch of pictures.
    static void OnFrame(void* user, const uint32_t* pixels, int width, int height);
    void ShowLatestFrame();

    const VideoLibrary* lib_ = nullptr;
    xav_video* video_ = nullptr;
    QPointer<QWidget> picture_;
    QRect rect_;

    std::mutex frame_mu_;
    QImage latest_;
    bool show_posted_ = false;
};
