#pragma once
// Ports on 127.0.0.1 that misbehave at the TCP level, for tests of
// connection failures without leaving the machine.
#include <cstdint>

namespace radio_test {

// A port nobody listens on: connections are refused at once.
uint16_t RefusingPort();

// A listener whose accept queue is kept full and never served, so a new
// connection attempt hangs in connect until the client gives up.
class UnansweredPort {
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    uint16_t Port() const { return port_; }

private:
    int listen_fd_ = -1;
    int filler_fd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace radio_test
