// Arbitrary bytes as a radio server's whole answer, read by the network
// source over a real connection on 127.0.0.1: status line and headers as
// libcurl hands them to the source, then the ICY body. The header handling
// lives inside the source, so this is the way to reach it.
//
// Every request, redirects to any host included, goes through a proxy
// setting to the server below, which answers each one with the input and
// closes: nothing leaves the machine. Checked beyond not crashing: the
// reader gets no more bytes than were sent, the properties carry only the
// known names with non-empty, clean UTF-8 values, and the source ends.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "http/http_source.h"

namespace {

class Server {
public:
    Server() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            abort();
        port_ = ntohs(addr.sin_port);
        const std::string proxy = "http://127.0.0.1:" + std::to_string(port_);
        for (const char* name : {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"})
            setenv(name, proxy.c_str(), 1);
        unsetenv("NO_PROXY");
        unsetenv("no_proxy");
        if (pipe2(wake_, O_CLOEXEC) != 0) abort();
    }
    ~Server() {
        close(fd_);
        close(wake_[0]);
        close(wake_[1]);
    }

    int port() const { return port_; }

    // Answers every connection with the response until Stop().
    void Start(const uint8_t* data, size_t size) {
        thread_ = std::thread([this, data, size] { Serve(data, size); });
    }
    void Stop() {
        if (write(wake_[1], "x", 1) != 1) abort();
        thread_.join();
        char byte;
        if (read(wake_[0], &byte, 1) != 1) abort();
    }

private:
    void Serve(const uint8_t* data, size_t size) {
        for (;;) {
            pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(p, 2, -1) <= 0) continue;
            if (p[1].revents) return;
            const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ReadRequest(client);
            for (size_t sent = 0; sent < size;) {
                const ssize_t n = send(client, data + sent, size - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            close(client);
        }
    }
    // Up to the blank line, so that the answer never races the request.
    static void ReadRequest(int client) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
    }

    int fd_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

bool CleanText(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
        if (lead < 0x20 || lead == 0x7F || (lead == 0xC2 && static_cast<uint8_t>(text[i + 1]) < 0xA0)) return false;
        i += length;
    }
    return true;
}

class Listener final : public xa::SourceListener {
public:
    void OnProgress(int) override {}
    void OnProperties(const xa::Properties& properties) override {
        static const std::set<std::string> known{"Station", "Description", "Genre",     "Bitrate",
                                                 "URL",     "Title",       "Stream URL"};
        for (const auto& [name, value] : properties) {
            if (!known.count(name) || value.empty() || !CleanText(value)) abort();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server server;
    server.Start(data, size);
    {
        Listener listener;
        xa::HttpTimeouts timeouts;
        timeouts.connect = std::chrono::milliseconds(2000);
        timeouts.stall = std::chrono::milliseconds(2000);
        const auto source =
            xa::OpenHttpSource("http://127.0.0.1:" + std::to_string(server.port()) + "/stream", &listener, timeouts);
        std::vector<uint8_t> buffer(4096);
        size_t total = 0;
        for (;;) {
            const int64_t n = source->Read(buffer.data(), buffer.size());
            if (n <= 0) break;
            total += static_cast<size_t>(n);
            if (total > size) abort();
        }
    }
    server.Stop();
    return 0;
}
