#pragma once
// The length of an MPEG audio file that does not state it. Without an info
// frame (a Xing or LAME header) libmpg123 guesses the length from the
// file's size and its first frame's bit rate, which for a file of variable
// bit rate can be a third of the truth. The scan counts every frame, on a
// thread of its own through a second reader of the file, so the first
// sound waits for none of it.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/byte_source.h"

namespace xa {

class Mp3LengthScan {
public:
    // Starts at once on `reader`, a reader of its own of the file; flags:
    // the libmpg123 flags the file is decoded with, so that both count the
    // same samples.
    Mp3LengthScan(std::unique_ptr<ByteSource> reader, long flags);
    // Cancels a scan still under way and waits for its thread.
    ~Mp3LengthScan();
    Mp3LengthScan(const Mp3LengthScan&) = delete;
    Mp3LengthScan& operator=(const Mp3LengthScan&) = delete;

    // The length in seconds once the scan has found it, the first time
    // asked; negative otherwise.
    double Take();
    // Called on the scan's thread when it finds the length; also at once
    // when it has found it already.
    void SetFoundCallback(std::function<void()> found);

private:
    void Run(long flags);

    const std::unique_ptr<ByteSource> reader_;
    std::mutex mu_;  // guards what follows
    double seconds_ = -1;
    bool taken_ = false;
    std::function<void()> found_;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace xa
