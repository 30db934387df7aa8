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
#include <condition_variable>
#include <cstdint>
#include <mutex>

struct xav_message;
struct xav_video;
struct VideoLibrary;
class MessageReceiver;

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
    // Invalid until a display is set.
    const QRect& DisplayRect() const { return rect_; }

    bool IsOpen() const { return video_ != nullptr; }
    // What the library last told, or what the last command made of it.
    TMPModes Mode() const;
    // Milliseconds.
    int Length() const { return video_ ? length_ : 0; }
    int Position() const { return video_ ? position_ : 0; }

    // Play after the end starts again from the beginning.
    void Play();
    // Pauses when playing, resumes when paused.
    void Pause();
    void Stop();

private:
    void RequireOpen() const;
    // Any thread: the library's wake-up.
    static void Wakeup(void* user);
    // Reads messages until the open's outcome; the reason when it failed.
    bool AwaitOpened(QString* reason);
    // One message per event, as the receiver delivers.
    void DeliverNext();
    void Take(const xav_message& m);

    const VideoLibrary* lib_ = nullptr;
    xav_video* video_ = nullptr;
    MessageReceiver* const inbox_;
    QPointer<QWidget> picture_;
    QRect rect_;

    // What the messages told.
    int mode_ = 0;
    int length_ = 0;
    int position_ = 0;
    // Commands given to the open video: a mode sent before the last of
    // them is overtaken by it.
    uint32_t commands_ = 0;

    // A wake-up came since the opening's last read.
    std::mutex wake_mu_;
    std::condition_variable wake_cv_;
    bool woken_ = false;
};
