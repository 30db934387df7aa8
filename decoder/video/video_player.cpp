#include "video_player.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

#include "audio_track.h"
#include "video_stream.h"

namespace xav {
namespace {

// Longest sleep between two looks at the sound's buffer and the clock.
constexpr double kMaxWait = 0.01;
// However late the pictures come, one is shown at least this often.
constexpr double kMaxPictureGap = 0.2;

// Places sent while playing, besides those that come with a picture.
constexpr auto kPlaceInterval = std::chrono::milliseconds(200);

}  // namespace

VideoPlayer::VideoPlayer(std::string path, xav_wakeup_fn wakeup, void* user)
    : path_(std::move(path)), messages_(wakeup, user), thread_([this] { Run(); }) {}

bool VideoPlayer::OpenFile(std::string* error) {
    errno = 0;
    source_ = xa::FileSource::Open(path_);
    if (!source_) {
        // A name that opens but is no regular file leaves errno at 0.
        *error = errno != 0 ? std::generic_category().message(errno) : "";
        return false;
    }
    video_ = VideoStream::Open(source_.get(), error);
    if (!video_) return false;
    const double duration = video_->Duration();
    length_ms_ = duration > 0 ? std::llround(duration * 1000.0) : 0;
    messages_.PostOpened(length_ms_, video_->Width(), video_->Height());
    opening_ = std::make_shared<SoundOpening>();
    try {
        std::thread([opening = opening_, sound = source_->Another(), path = path_]() mutable {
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
        opening_->done = true;
        opening_->track = AudioTrack::Open(source_->Another(), path_);
    }
    return true;
}

VideoPlayer::~VideoPlayer() {
    {
        std::lock_guard lock(mu_);
        quit_ = true;
    }
    cv_.notify_all();
    messages_.Close();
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

void VideoPlayer::Command(int mode, std::unique_lock<std::mutex>& lock) {
    mode_ = mode;
    const uint32_t run = commands_ + 1;
    commands_ = run;
    // A place or picture of the run before that is sent after this still
    // carries the old number and is passed over.
    playing_run_ = mode == XAV_MODE_PLAYING ? static_cast<int64_t>(run) : -1;
    // Queued under mu_, so that the end's mode, sent with the number read
    // under mu_, never comes before the mode of the command it follows.
    const bool wake = messages_.PostCommandMode(mode, position_ms_, run);
    lock.unlock();
    cv_.notify_all();
    if (wake) messages_.Wake();
}

void VideoPlayer::Play() {
    std::unique_lock lock(mu_);
    if (failed_) return;
    if (at_end_) {
        at_end_ = false;
        rewind_ = true;
        position_ms_ = 0;
    }
    Command(XAV_MODE_PLAYING, lock);
}

void VideoPlayer::Pause() {
    std::unique_lock lock(mu_);
    if (failed_) return;
    Command(mode_ == XAV_MODE_PLAYING ? XAV_MODE_PAUSED : mode_, lock);
}

void VideoPlayer::Stop() {
    std::unique_lock lock(mu_);
    if (failed_) return;
    Command(XAV_MODE_STOPPED, lock);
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
    const int64_t run = playing_run_;
    if (run < 0) return;
    const auto now = std::chrono::steady_clock::now();
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (picture) video_->Scale(out_width_, out_height_, pixels, &width, &height);
    position_ms_ = position_ms;
    if (width <= 0 && now - place_sent_ < kPlaceInterval) return;
    place_sent_ = now;
    messages_.PostPlace(position_ms, static_cast<uint32_t>(run), std::move(pixels), width, height);
}

void VideoPlayer::Run() {
    std::string error;
    if (!OpenFile(&error)) {
        {
            std::lock_guard lock(mu_);
            failed_ = true;
            mode_ = XAV_MODE_STOPPED;
            playing_run_ = -1;
        }
        messages_.PostError(std::move(error));
        return;
    }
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
            at_end_ = true;
            if (mode_ == XAV_MODE_PLAYING) {
                // Under mu_: a Pause or Stop cannot come between.
                position_ms_ = length_ms_;
                mode_ = XAV_MODE_STOPPED;
                playing_run_ = -1;
                const uint32_t run = commands_;
                // Sent unlocked, as they may wait for the host to read;
                // a command meanwhile sends its mode with a later number.
                lock.unlock();
                messages_.PostMode(XAV_MODE_STOPPED, length_ms_, run);
                messages_.PostEnd();
                lock.lock();
            }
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
