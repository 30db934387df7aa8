#pragma once
// A PulseAudio server of the test's own: private runtime folders, one null
// sink made the default, and a low-latency stream kept on it so that the
// idle sink does not sleep while a new stream starts. The process's
// environment points libpulse (and so SDL) at it.
#include <chrono>
#include <map>
#include <string>
#include <vector>

class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    bool Running() const { return running_; }
    // The server dies as a crash would end it, and a new one starts in
    // the same folders, as after a restart of the desktop's sound.
    void Kill();
    bool Start();
    // When the last start first answered.
    std::chrono::steady_clock::time_point AnsweredAt() const { return answered_at_; }

    // The properties of every sink input, as `pactl list sink-inputs` shows them.
    static std::vector<std::map<std::string, std::string>> SinkInputs();

private:
    std::string folder_;
    bool running_ = false;
    int keeper_ = 0;
    std::chrono::steady_clock::time_point answered_at_;
};
