#pragma once
// Collects the pictures the video library hands out on its thread, and
// waits for conditions on them with a generous deadline.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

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

class FrameCapture {
public:
    // Runs on each picture, on the library's thread, before it is stored.
    std::function<void(const Picture&)> on_picture;

    static void OnFrame(void* user, const uint32_t* pixels, int width, int height) {
        auto* self = static_cast<FrameCapture*>(user);
        Picture p{width, height, std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height)};
        if (self->on_picture) self->on_picture(p);
        std::lock_guard lock(self->mu_);
        if (self->pictures_.empty()) self->first_ = p;
        self->pictures_.push_back(std::move(p));
        if (self->pictures_.size() > kKept) self->pictures_.erase(self->pictures_.begin());
        ++self->count_;
    }

    int Count() const {
        std::lock_guard lock(mu_);
        return count_;
    }
    Picture Last() const {
        std::lock_guard lock(mu_);
        return pictures_.empty() ? Picture{} : pictures_.back();
    }
    // The first picture since the last Forget().
    Picture First() const {
        std::lock_guard lock(mu_);
        return first_;
    }
    void Forget() {
        std::lock_guard lock(mu_);
        pictures_.clear();
        first_ = Picture{};
    }

private:
    static constexpr size_t kKept = 8;
    mutable std::mutex mu_;
    std::vector<Picture> pictures_;
    Picture first_;
    int count_ = 0;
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
