/*
 * Provides two kinds of loopback port that fail a client's connect: one refuses it, the other
 * leaves it hanging. Both get a port chosen by the kernel from BindLoopback, which leaves the
 * socket bound but not listening. RefusingPort closes that socket at once, while UnansweredPort
 * listens on it and holds both of its sockets open until destruction.
 */
#include "test_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace radio_test {
namespace {

// Binds a fresh socket to 127.0.0.1 on a free port; returns the socket.
int BindLoopback(uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot bind 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

uint16_t RefusingPort() {
    uint16_t port = 0;
    close(BindLoopback(port));
    return port;
}

UnansweredPort::UnansweredPort() {
    listen_fd_ = BindLoopback(port_);
    // Linux queues backlog + 1 connections; the filler takes the only place.
    if (listen(listen_fd_, 0) != 0) {
        // The destructor does not run when the constructor throws, so the sockets are closed by
        // hand.
        close(listen_fd_);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    filler_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    // The kernel completes the handshake without an accept call, so this connect returns while the
    // filler stays queued.
    if (filler_fd_ < 0 || connect(filler_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        if (filler_fd_ >= 0) close(filler_fd_);
        close(listen_fd_);
        throw std::runtime_error("cannot fill the accept queue");
    }
}

UnansweredPort::~UnansweredPort() {
    close(filler_fd_);
    close(listen_fd_);
}

}  // namespace radio_test
