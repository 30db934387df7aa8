#pragma once
// A host of the video library for the tests: opens a video with its own
// wake-up, reads the messages on the test's thread whenever a test waits,
// and keeps what they told, the pictures included (copied, as the library's
// last only until the next read).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "xavideo.h"

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xffffff; }
    // Mean of the three colour channels over the whole picture, 0..255.
    double MeanLevel() const {
        double sum = 0;
        for (uint32_t p : pixels) sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
        return pixels.empty() ? 0 : sum / (3.0 * static_cast<double>(pixels.size()));
    }
};

// Polls until the condition holds or 30 s have passed; returns the condition.
inline bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class VideoHost {
public:
    // Runs on each picture as it is read, before it is stored.
    std::function<void(const Picture&)> on_picture;

    // Opened once every member exists: the wake-up may come at once.
    explicit VideoHost(const std::string& path) { video_ = xav_open(path.c_str(), &VideoHost::Wakeup, this); }
    ~VideoHost() { Close(); }
    VideoHost(const VideoHost&) = delete;
    VideoHost& operator=(const VideoHost&) = delete;

    xav_video* get() const { return video_; }
    // The video goes to the caller, who closes it; nothing more is read.
    xav_video* release() { return std::exchange(video_, nullptr); }
    void Close() {
        xav_close(video_);
        video_ = nullptr;
    }

    // The commands, counted as a host that keeps a mode of its own does.
    void Play() { Command(&xav_play); }
    void Pause() { Command(&xav_pause); }
    void Stop() { Command(&xav_stop); }

    // Reads every unread message; how many there were.
    int Read() {
        int n = 0;
        while (const xav_message* m = xav_next_message(video_)) {
            Take(*m);
            ++n;
        }
        {
            std::lock_guard lock(mu_);
            woken_ = false;
        }
        // A message that came between the last read and now woke before
        // woken_ was cleared: read once more.
        while (const xav_message* m = xav_next_message(video_)) {
            Take(*m);
            ++n;
        }
        return n;
    }

    // Reads as messages arrive until the condition holds or 30 s passed.
    bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            Read();
            if (condition()) return true;
            std::unique_lock lock(mu_);
            if (!cv_.wait_until(lock, deadline, [&] { return woken_; })) return condition();
        }
    }
    bool WaitForOpened() {
        return WaitFor([&] { return opened || failed; }) && opened;
    }

    int Count() const { return count_; }
    Picture Last() const { return pictures_.empty() ? Picture{} : pictures_.back(); }
    // The first picture since the last Forget().
    Picture First() const { return first_; }
    void Forget() {
        pictures_.clear();
        first_ = Picture{};
    }
    int Wakeups() const {
        std::lock_guard lock(mu_);
        return wakeups_;
    }

    // What the messages told.
    bool opened = false, failed = false;
    int64_t length_ms = -1;
    int width = 0, height = 0;
    std::string error = "untouched";
    int mode = XAV_MODE_STOPPED;
    int64_t position_ms = 0;
    int ends = 0;
    std::vector<xav_message_type> types;  // every message read, in order
    std::vector<int> modes;               // every mode read, overtaken ones too

private:
    static void Wakeup(void* user) {
        auto* self = static_cast<VideoHost*>(user);
        {
            std::lock_guard lock(self->mu_);
            self->woken_ = true;
            ++self->wakeups_;
        }
        self->cv_.notify_all();
    }

    void Command(void (*command)(xav_video*)) {
        command(video_);
        ++commands_;
    }

    void Take(const xav_message& m) {
        types.push_back(m.type);
        switch (m.type) {
        case XAV_MSG_OPENED:
            opened = true;
            length_ms = m.u.opened.length_ms;
            width = m.u.opened.width;
            height = m.u.opened.height;
            break;
        case XAV_MSG_ERROR:
            failed = true;
            error = m.u.error;
            break;
        case XAV_MSG_MODE:
            modes.push_back(m.u.mode.mode);
            if (m.u.mode.commands != commands_) break;
            mode = m.u.mode.mode;
            position_ms = m.u.mode.position_ms;
            break;
        case XAV_MSG_POSITION: position_ms = m.u.position.position_ms; break;
        case XAV_MSG_PICTURE: {
            const auto& p = m.u.picture;
            position_ms = p.position_ms;
            Picture picture{p.width, p.height,
                            std::vector<uint32_t>(p.pixels, p.pixels + static_cast<size_t>(p.width) * p.height)};
            if (on_picture) on_picture(picture);
            if (pictures_.empty()) first_ = picture;
            pictures_.push_back(std::move(picture));
            if (pictures_.size() > kKept) pictures_.erase(pictures_.begin());
            ++count_;
            break;
        }
        case XAV_MSG_END: ++ends; break;
        }
    }

    static constexpr size_t kKept = 8;
    xav_video* video_ = nullptr;
    uint32_t commands_ = 0;
    std::vector<Picture> pictures_;
    Picture first_;
    int count_ = 0;

    mutable std::mutex mu_;
    std::condition_variable cv_;
    bool woken_ = false;
    int wakeups_ = 0;
};
