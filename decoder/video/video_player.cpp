#include "video_player.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <system_error>
#include <vector>

#include "audio_track.h"
#include "video_stream.h"

namespace xav {
namespace {

// Longest sleep between two looks at the sound's buffer and the clock.
constexpr double kMaxWait = 0.01;
// However late the pictures come, one is shown at least this often.
constexpr double kMaxPictureGap = 0.2;

}  // namespace

VideoPlayer::VideoPlayer(xav_frame_fn on_frame, void* user) : on_frame_(on_frame), user_(user) {}

std::unique_ptr<VideoPlayer> VideoPlayer::Open(const std::string& path, xav_frame_fn on_frame, void* user,
                                               std::string* error) {
    std::unique_ptr<VideoPlayer> player(new VideoPlayer(on_frame, user));
    errno = 0;
    player->source_ = xa::FileSource::Open(path);
    if (!player->source_) {
        // A name that opens but is no regular file leaves errno at 0.
        *error = errno != 0 ? std::generic_category().message(errno) : "";
        return nullptr;
    }
    player->video_ = VideoStream::Open(player->source_.get(), error);
    if (!player->video_) return nullptr;
    player->opening_ = std::make_shared<SoundOpening>();
    try {
        std::thread([opening = player->opening_, sound = player->source_->Another(), path]() mutable {
            std::unique_ptr<AudioTrack> track = AudioTrack::Open(std::move(sound), path);
            std::lock_guard lock(opening->mu);
            // Closed already: the track goes here, its device closing in
            // the background.
            if (opening->abandoned) return;
            opening->track = std::move(track);
            opening->done = true;
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: opened here, as the lambda went.
        player->opening_->done = true;
        player->opening_->track = AudioTrack::Open(player->source_->Another(), path);
    }
    const double duration = player->video_->Duration();
    player->length_ms_ = duration > 0 ? std::llround(duration * 1000.0) : 0;
    player->thread_ = std::thread([p = player.get()] { p->Run(); });
    return player;
}

VideoPlayer::~VideoPlayer() {
    {
        std::lock_guard lock(mu_);
        quit_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (opening_) {
        std::lock_guard lock(opening_->mu);
        opening_->abandoned = true;
    }
}

bool VideoPlayer::TakeSound() {
    if (sound_known_) return true;
    std::lock_guard lock(opening_->mu);
    if (!opening_->done) return false;
    audio_ = std::move(opening_->track);
    sound_known_ = true;
    return true;
}

void VideoPlayer::SetOutputSize(int width, int height) {
    out_width_ = width;
    out_height_ = height;
}

void VideoPlayer::Play() {
    {
        std::lock_guard lock(mu_);
        if (at_end_) {
            at_end_ = false;
            rewind_ = true;
        }
        mode_ = XAV_MODE_PLAYING;
        publishing_ = true;
    }
    cv_.notify_all();
}

void VideoPlayer::Pause() {
    {
        std::lock_guard lock(mu_);
        if (mode_ == XAV_MODE_PLAYING) mode_ = XAV_MODE_PAUSED;
        publishing_ = false;
    }
    cv_.notify_all();
    Hold();
}

void VideoPlayer::Stop() {
    {
        std::lock_guard lock(mu_);
        mode_ = XAV_MODE_STOPPED;
        publishing_ = false;
    }
    cv_.notify_all();
    Hold();
}

void VideoPlayer::Hold() { std::lock_guard lock(publish_mu_); }

int VideoPlayer::Mode() const {
    std::lock_guard lock(mu_);
    return mode_;
}

double VideoPlayer::ClockNow() {
    if (audio_) return audio_->Clock();
    if (!clock_running_) return wall_base_;
    return wall_base_ + std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start_).count();
}

void VideoPlayer::StartClock() {
    if (clock_running_) return;
    if (audio_) audio_->Start();
    wall_start_ = std::chrono::steady_clock::now();
    clock_running_ = true;
}

void VideoPlayer::PauseClock() {
    if (!clock_running_) return;
    wall_base_ = ClockNow();
    clock_running_ = false;
    if (audio_) audio_->Pause();
}

void VideoPlayer::Publish(bool picture, int64_t position_ms) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (picture) video_->Scale(out_width_, out_height_, pixels, &width, &height);
    std::lock_guard lock(publish_mu_);
    if (!publishing_) return;
    if (width > 0 && on_frame_) on_frame_(user_, pixels.data(), width, height);
    position_ms_ = position_ms;
}

void VideoPlayer::Run() {
    bool have_picture = false;  // decoded, waiting for its time
    bool pictures_done = false;
    double picture_time = 0;
    std::unique_lock lock(mu_);
    while (!quit_) {
        if (rewind_) {
            rewind_ = false;
            lock.unlock();
            PauseClock();
            video_->Rewind();
            if (audio_) audio_->Rewind();
            wall_base_ = 0;
            last_shown_ = -1;
            have_picture = pictures_done = false;
            position_ms_ = 0;
            lock.lock();
            continue;
        }
        if (mode_ != XAV_MODE_PLAYING) {
            lock.unlock();
            PauseClock();
            lock.lock();
            cv_.wait(lock, [&] { return quit_ || rewind_ || mode_ == XAV_MODE_PLAYING; });
            continue;
        }
        lock.unlock();
        if (!TakeSound()) {
            // Nothing moves until the sound can follow.
            lock.lock();
            cv_.wait_for(lock, std::chrono::duration<double>(kMaxWait),
                         [&] { return quit_ || mode_ != XAV_MODE_PLAYING; });
            continue;
        }

        StartClock();
        if (audio_) audio_->Fill();
        if (!have_picture && !pictures_done) {
            have_picture = video_->Next(&picture_time);
            pictures_done = !have_picture;
        }
        const double now = ClockNow();
        double wait = kMaxWait;
        bool show = false;
        if (have_picture && picture_time <= now) {
            // A picture more than one interval behind the sound is skipped,
            // unless nothing has been shown for too long.
            const bool late = now - picture_time > video_->FrameInterval();
            show = !late || last_shown_ < 0 || now - last_shown_ > kMaxPictureGap;
            if (show) last_shown_ = now;
            have_picture = false;
            wait = 0;
        } else if (have_picture) {
            wait = std::min(wait, picture_time - now);
        }
        const bool ended = pictures_done && (!audio_ || audio_->Ended());
        Publish(show,
                std::clamp<int64_t>(static_cast<int64_t>(now * 1000.0), 0, length_ms_ > 0 ? length_ms_ : INT64_MAX));

        lock.lock();
        if (ended) {
            if (mode_ == XAV_MODE_PLAYING) {
                // Under mu_: a Pause or Stop cannot come between.
                position_ms_ = length_ms_;
                mode_ = XAV_MODE_STOPPED;
                publishing_ = false;
            }
            at_end_ = true;
            continue;
        }
        if (wait > 0)
            cv_.wait_for(lock, std::chrono::duration<double>(wait),
                         [&] { return quit_ || rewind_ || mode_ != XAV_MODE_PLAYING; });
    }
    lock.unlock();
    PauseClock();
}

}  // namespace xav
