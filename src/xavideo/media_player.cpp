#include "media_player.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/exception.h"
#include "video_library.h"

namespace {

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

TMediaPlayer::TMediaPlayer(QObject* owner) : QObject(owner) {}

TMediaPlayer::~TMediaPlayer() {
    if (video_) lib_->close(video_);
}

void TMediaPlayer::Open(const QByteArray& fileName) {
    Close();
    lib_ = &VideoLibrary::Get();
    char error[256];
    video_ = lib_->open(fileName.constData(), &TMediaPlayer::OnFrame, this, error, sizeof error);
    if (!video_) {
        const QString text = QString::fromLocal8Bit(error);
        throw Exception(text.isEmpty() ? QStringLiteral("Unknown error code") : text);
    }
    if (rect_.isValid()) lib_->set_output_size(video_, rect_.width(), rect_.height());
}

void TMediaPlayer::Close() {
    if (!video_) return;
    // No picture of this video arrives once the library has closed it.
    lib_->close(video_);
    video_ = nullptr;
    {
        std::lock_guard lock(frame_mu_);
        latest_ = QImage();
    }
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
    switch (lib_->mode(video_)) {
    case XAV_MODE_PLAYING: return TMPModes::mpPlaying;
    case XAV_MODE_PAUSED: return TMPModes::mpPaused;
    default: return TMPModes::mpStopped;
    }
}

int TMediaPlayer::Length() const { return video_ ? static_cast<int>(lib_->length_ms(video_)) : 0; }

int TMediaPlayer::Position() const { return video_ ? static_cast<int>(lib_->position_ms(video_)) : 0; }

void TMediaPlayer::RequireOpen() const {
    if (!video_) throw Exception("No MCI device open");
}

void TMediaPlayer::Play() {
    RequireOpen();
    lib_->play(video_);
}

void TMediaPlayer::Pause() {
    RequireOpen();
    switch (lib_->mode(video_)) {
    case XAV_MODE_PLAYING: lib_->pause(video_); break;
    case XAV_MODE_PAUSED: lib_->play(video_); break;
    default: break;
    }
}

void TMediaPlayer::Stop() {
    RequireOpen();
    lib_->stop(video_);
}

void TMediaPlayer::OnFrame(void* user, const uint32_t* pixels, int width, int height) {
    auto* self = static_cast<TMediaPlayer*>(user);
    QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4, QImage::Format_RGB32);
    std::lock_guard lock(self->frame_mu_);
    self->latest_ = image.copy();
    if (self->show_posted_) return;
    self->show_posted_ = true;
    QMetaObject::invokeMethod(
        self, [self] { self->ShowLatestFrame(); }, Qt::QueuedConnection);
}

void TMediaPlayer::ShowLatestFrame() {
    QImage image;
    {
        std::lock_guard lock(frame_mu_);
        show_posted_ = false;
        image = latest_;
    }
    if (!image.isNull() && picture_) static_cast<VideoPicture*>(picture_.data())->SetImage(std::move(image));
}
