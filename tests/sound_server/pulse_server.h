#pragma once
// A PulseAudio server of the test's own: private runtime folders, one null
// sink made the default, and a low-latency stream kept on it so that the
// idle sink does not sleep while a new stream starts. The process's
// environment points libpulse (and so SDL) at it.
#include <map>
#include <string>
#include <vector>

class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    bool Running() const { return running_; }

    // The properties of every sink input, as `pactl list sink-inputs` shows them.
    static std::vector<std::map<std::string, std::string>> SinkInputs();

private:
    std::string folder_;
    bool running_ = false;
    int keeper_ = 0;
};
