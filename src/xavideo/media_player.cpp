#include "media_player.h"

#include <QPaintEvent>
#include <QPainter>
#include <chrono>

#include "library_wakeups/message_receiver.h"
#include "widgets/exception.h"
#include "video_library.h"

namespace {

// How long an open waits for the file to be read; the sound's output is
// not waited for. A local file answers in milliseconds.
constexpr auto kOpenWait = std::chrono::seconds(5);

// Covers the display rectangle once there is a picture; until then the
// display window's own face (a panel's caption) shows.
class VideoPicture : public QWidget {
public:
    explicit VideoPicture(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    void SetImage(QImage image) {
        image_ = std::move(image);
        setVisible(!image_.isNull());
        update();
    }

protected:
    // One drawImage of a whole picture: never half of one and half of the next.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(rect(), image_);
    }

private:
    QImage image_;
};

}  // namespace

TMediaPlayer::TMediaPlayer(QObject* owner) : QObject(owner), inbox_(new MessageReceiver([this] { DeliverNext(); })) {}

TMediaPlayer::~TMediaPlayer() {
    if (video_) lib_->close(video_);
    inbox_->Close();
}

void TMediaPlayer::Wakeup(void* user) {
    auto* self = static_cast<TMediaPlayer*>(user);
    {
        std::lock_guard lock(self->wake_mu_);
        self->woken_ = true;
    }
    self->wake_cv_.notify_all();
    self->inbox_->Wake();
}

void TMediaPlayer::Open(const QByteArray& fileName) {
    Close();
    lib_ = &VideoLibrary::Get();
    video_ = lib_->open(fileName.constData(), &TMediaPlayer::Wakeup, this);
    if (!video_) throw Exception(QStringLiteral("Unknown error code"));
    QString reason;
    if (!AwaitOpened(&reason)) {
        Close();
        throw Exception(reason.isEmpty() ? QStringLiteral("Unknown error code") : reason);
    }
    if (rect_.isValid()) lib_->set_output_size(video_, rect_.width(), rect_.height());
}

bool TMediaPlayer::AwaitOpened(QString* reason) {
    const auto deadline = std::chrono::steady_clock::now() + kOpenWait;
    for (;;) {
        {
            std::lock_guard lock(wake_mu_);
            woken_ = false;
        }
        // Nothing but the outcome comes first: no command was given yet.
        if (const xav_message* m = lib_->next_message(video_)) {
            if (m->type == XAV_MSG_ERROR) {
                *reason = QString::fromLocal8Bit(m->u.error);
                return false;
            }
            Take(*m);
            if (m->type == XAV_MSG_OPENED) return true;
            continue;
        }
        std::unique_lock lock(wake_mu_);
        // Found nothing: the next message wakes this.
        if (!wake_cv_.wait_until(lock, deadline, [&] { return woken_; })) return false;
    }
}

void TMediaPlayer::Close() {
    if (!video_) return;
    // No message of this video is read once the library has closed it;
    // wake-up events already posted find the next video's, or nothing.
    lib_->close(video_);
    video_ = nullptr;
    mode_ = XAV_MODE_STOPPED;
    length_ = position_ = 0;
    commands_ = 0;
    if (auto* picture = static_cast<VideoPicture*>(picture_.data())) picture->SetImage(QImage());
}

void TMediaPlayer::SetDisplay(QWidget* window, const QRect& rect) {
    if (picture_ && picture_->parentWidget() != window) delete picture_.data();
    if (!picture_ && window) picture_ = new VideoPicture(window);
    rect_ = rect;
    if (picture_) picture_->setGeometry(rect);
    if (video_) lib_->set_output_size(video_, rect.width(), rect.height());
}

TMPModes TMediaPlayer::Mode() const {
    if (!video_) return TMPModes::mpNotReady;
    switch (mode_) {
    case XAV_MODE_PLAYING: return TMPModes::mpPlaying;
    case XAV_MODE_PAUSED: return TMPModes::mpPaused;
    default: return TMPModes::mpStopped;
    }
}

void TMediaPlayer::RequireOpen() const {
    if (!video_) throw Exception("No MCI device open");
}

void TMediaPlayer::Play() {
    RequireOpen();
    lib_->play(video_);
    ++commands_;
    mode_ = XAV_MODE_PLAYING;
}

void TMediaPlayer::Pause() {
    RequireOpen();
    switch (mode_) {
    case XAV_MODE_PLAYING:
        lib_->pause(video_);
        ++commands_;
        mode_ = XAV_MODE_PAUSED;
        break;
    case XAV_MODE_PAUSED: Play(); break;
    default: break;
    }
}

void TMediaPlayer::Stop() {
    RequireOpen();
    lib_->stop(video_);
    ++commands_;
    mode_ = XAV_MODE_STOPPED;
}

void TMediaPlayer::DeliverNext() {
    if (!video_) return;
    const xav_message* m = lib_->next_message(video_);
    if (!m) return;
    inbox_->Wake();
    Take(*m);
}

void TMediaPlayer::Take(const xav_message& m) {
    switch (m.type) {
    case XAV_MSG_OPENED: length_ = static_cast<int>(m.u.opened.length_ms); break;
    case XAV_MSG_MODE:
        if (m.u.mode.commands != commands_) break;
        mode_ = m.u.mode.mode;
        position_ = static_cast<int>(m.u.mode.position_ms);
        break;
    case XAV_MSG_POSITION: position_ = static_cast<int>(m.u.position.position_ms); break;
    case XAV_MSG_PICTURE: {
        position_ = static_cast<int>(m.u.picture.position_ms);
        if (!picture_) break;
        const auto& p = m.u.picture;
        // The library's pixels last until the next read: the picture keeps a copy.
        QImage image(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.width * 4, QImage::Format_RGB32);
        static_cast<VideoPicture*>(picture_.data())->SetImage(image.copy());
        break;
    }
    case XAV_MSG_ERROR:
    case XAV_MSG_END: break;
    }
}
