#pragma once
// A real icecast2 server on 127.0.0.1, fed by the ffmpeg tool with an
// endless 660 Hz tone (44.1 kHz unless restarted at another rate) as a
// 128 kbps MP3 source on the mount /test.mp3
// named "Test Radio", all in a temporary folder of its own. Both programs
// run under `timeout` in process groups of their own: the destructor kills
// them, and they end by themselves should the test process die first.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace radio_e2e {

class IcecastStation {
public:
    IcecastStation() = default;
    ~IcecastStation();
    IcecastStation(const IcecastStation&) = delete;
    IcecastStation& operator=(const IcecastStation&) = delete;

    // Whether the icecast2 and ffmpeg programs are installed.
    static bool Installed();

    // Starts the server and its source and waits until the mount streams.
    // Returns an empty text on success, otherwise what went wrong.
    std::string Start();
    void Stop();
    // Kills both programs, as a crash would, and starts them again on the
    // same port after `down`, the tone now at `rate` Hz; waits until the
    // mount streams again. Returns an empty text on success, otherwise what
    // went wrong.
    std::string Restart(std::chrono::milliseconds down, int rate = 44100);

    std::string StreamUrl() const;
    // Sets the title that the server sends as StreamTitle, through its
    // admin interface; false if the server did not accept it.
    bool SetTitle(const std::string& title);

private:
    bool StartServer(std::string* error, bool new_port);
    std::string StartSource();
    bool MountStreams() const;
    std::string Log(const char* name) const;

    std::string folder_;
    std::string password_;
    uint16_t port_ = 0;
    pid_t server_ = -1;
    pid_t source_ = -1;
    int rate_ = 44100;  // of the tone
};

}  // namespace radio_e2e
