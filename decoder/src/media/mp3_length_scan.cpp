/*
 * Counts a file's samples on a background thread and turns them into seconds. The thread starts in
 * the constructor and publishes its result under the mutex, where Take hands it out once. A
 * callback set before the result is called by the scan thread, one set later by its setter.
 */
#include "media/mp3_length_scan.h"

#include <mpg123.h>

#include <utility>

#include "media/mpg123_reader.h"

namespace xa {

Mp3LengthScan::Mp3LengthScan(std::unique_ptr<ByteSource> reader, long flags)
    : reader_(std::move(reader)), thread_([this, flags] { Run(flags); }) {}

Mp3LengthScan::~Mp3LengthScan() {
    reader_->Cancel();
    thread_.join();
}

double Mp3LengthScan::Take() {
    std::lock_guard lock(mu_);
    if (taken_ || seconds_ <= 0) return -1;
    taken_ = true;
    return seconds_;
}

void Mp3LengthScan::SetFoundCallback(std::function<void()> found) {
    std::unique_lock lock(mu_);
    found_ = std::move(found);
    if (seconds_ <= 0 || !found_) return;
    const std::function<void()> call = found_;
    // Unlocked first, so that the callback can call Take without deadlocking on the mutex.
    lock.unlock();
    call();
}

void Mp3LengthScan::Run(long flags) {
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return;
    Mpg123Reader reader(reader_.get());
    mpg123_param(handle, MPG123_ADD_FLAGS, flags, 0);
    long rate = 0;
    int channels = 0, encoding = 0;
    double seconds = -1;
    if (reader.OpenOn(handle) && mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
        mpg123_scan(handle) == MPG123_OK) {
        const off_t samples = mpg123_length(handle);
        // 441000 samples at 44100 Hz give 10 seconds.
        if (samples > 0) seconds = static_cast<double>(samples) / static_cast<double>(rate);
    }
    mpg123_delete(handle);
    // A failed scan leaves seconds_ negative, so Take keeps returning -1.
    if (seconds <= 0) return;
    std::function<void()> found;
    {
        std::lock_guard lock(mu_);
        seconds_ = seconds;
        found = found_;
    }
    if (found) found();
}

}  // namespace xa
