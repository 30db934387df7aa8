/*
 * A small HTTP server on the loopback address, with one accepting thread and one thread per
 * connection it takes on. Start binds and launches AcceptLoop; the connection's thread runs Serve,
 * which reads one request head, picks the path's route and answers with a redirect, an error page,
 * a fixed body or, through Stream, looped audio. mutex_ guards the audio, metadata text, routes
 * and request log, while connections_mutex_ guards the thread list. Blocking waits are cut into
 * short ticks that ask Running(), so a stop or the lifetime's end is noticed soon. The stop flag
 * is not cleared again, so a stopped server stays stopped.
 */
#include "radio_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <string_view>

namespace radio_test {
namespace {

// Serves both as the listen backlog and as the cap on connection threads alive at once.
constexpr int kMaxConnections = 64;
// Tested before each read, so a head can pass it by at most one 2048-byte buffer.
constexpr size_t kMaxRequestHead = 16 * 1024;
// How often blocked waits look at the stop flag and the lifetime.
constexpr int kTickMilliseconds = 50;
// The pace is looked at between chunks, so this is also its grain: at 16000 bytes per second a
// full chunk goes out about every 256 ms.
constexpr size_t kChunkBytes = 4096;
// A metadata block's length is one byte counting units of 16, hence 255 * 16 = 4080 bytes at most.
constexpr size_t kMaxMetadataBytes = 255 * 16;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The trimmed value of a request header, empty when absent.
std::string HeaderValue(const std::string& head, const std::string& name) {
    // The lowered copy is used for searching and the value is cut from the original, so it keeps
    // its case. The name must be passed in lower case. The leading line break in the search keeps
    // a name from matching inside another header's value.
    const std::string lower = Lower(head);
    const size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return {};
    // The 3 skips the line break and the colon. For "\r\nrange: bytes=5-\r\n" at 0, the search
    // starts at 8, the value at 9, and the line ends at 17, giving the 8 characters "bytes=5-".
    const size_t start = lower.find_first_not_of(" \t", at + name.size() + 3);
    const size_t end = lower.find("\r\n", at + 2);
    // For an empty value the search for its first character stops at the line break itself, so
    // start equals end.
    if (start == std::string::npos || start >= end) return {};
    return head.substr(start, lower.find_last_not_of(" \t", end - 1) + 1 - start);
}

std::vector<uint8_t> GarbageBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    // The fixed seed makes the bytes repeatable, so ExpectedAudio can foretell them. It must not
    // be zero: shifts and xors would then yield zeros forever.
    uint32_t state = 0x2545F491;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

// Long enough for any test's reads, short enough to build at once.
const std::vector<uint8_t>& Garbage() {
    static const std::vector<uint8_t> bytes = GarbageBytes(1 << 20);
    return bytes;
}

}  // namespace

RadioServer::RadioServer(std::chrono::seconds lifetime) : lifetime_(lifetime) {}

RadioServer::~RadioServer() { Stop(); }

void RadioServer::SetAudio(std::vector<uint8_t> audio) {
    std::lock_guard lock(mutex_);
    audio_ = std::move(audio);
}

void RadioServer::SetTitle(const std::string& title) { SetMetadata("StreamTitle='" + title + "';"); }

void RadioServer::SetMetadata(const std::string& text) {
    std::lock_guard lock(mutex_);
    metadata_ = text.substr(0, kMaxMetadataBytes);
    // Raised even when the text is the same, so setting it again makes each connection send it
    // once more. Connections compare against 0 at first, so a text never set yields empty blocks.
    ++metadata_version_;
}

void RadioServer::SetRoute(const std::string& path, RadioRoute route) { SetRoutes(path, {std::move(route)}); }

void RadioServer::SetRoutes(const std::string& path, std::vector<RadioRoute> routes) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(routes);
    // Setting routes again restarts the count: the next request to the path gets the first of
    // them.
    served_[path] = 0;
}

RadioRoute RadioServer::RouteFor(const std::string& path) {
    std::lock_guard lock(mutex_);
    const auto found = routes_.find(path);
    if (found == routes_.end() || found->second.empty()) return RadioRoute{};
    // With two routes, requests 0, 1 and 2 get routes 0, 1 and 1. The route is returned as a copy,
    // so a connection keeps its own while the table is changed.
    const size_t n = served_[path]++;
    return found->second[std::min(n, found->second.size() - 1)];
}

std::string RadioServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<uint8_t> RadioServer::ExpectedAudio(const RadioRoute& route, size_t count) const {
    std::lock_guard lock(mutex_);
    // The same order of choice as in Stream, and it must stay so for tests to compare the two. An
    // empty source gives an empty result instead of a division by zero.
    const std::vector<uint8_t>& source = route.garbage ? Garbage() : route.audio ? *route.audio : audio_;
    std::vector<uint8_t> bytes;
    bytes.reserve(count);
    for (size_t i = 0; i < count && !source.empty(); ++i) bytes.push_back(source[i % source.size()]);
    return bytes;
}

std::vector<std::string> RadioServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

uint16_t RadioServer::Start() {
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) throw std::runtime_error("radio server: socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free one, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listen_fd_, kMaxConnections) != 0 ||
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listen_fd_);
        listen_fd_ = -1;
        throw std::runtime_error("radio server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Set before the thread starts, because AcceptLoop reads it through Running() without a lock.
    deadline_ = std::chrono::steady_clock::now() + lifetime_;
    acceptor_ = std::thread(&RadioServer::AcceptLoop, this);
    return port_;
}

void RadioServer::Stop() {
    // The order matters: the acceptor must be gone before the connections are reaped, or it could
    // add one afterwards, and the listening socket is closed last because the acceptor polls it.
    // Safe to repeat, and to call when nothing was started.
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    ReapConnections(true);
    if (listen_fd_ >= 0) close(listen_fd_);
    listen_fd_ = -1;
}

bool RadioServer::Running() const { return !stopping_ && std::chrono::steady_clock::now() < deadline_; }

size_t RadioServer::ActiveConnections() const {
    std::lock_guard lock(connections_mutex_);
    // An ended connection still counts until AcceptLoop's next pass or Stop reaps it, so tests
    // should wait for 0 rather than read it once.
    return connections_.size();
}

void RadioServer::ReapConnections(bool all) {
    // Held across the joins, so connection threads must not take this mutex, or Stop would
    // deadlock.
    std::lock_guard lock(connections_mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (all || *it->done) {
            // Join comes before erase, since destroying a joinable std::thread ends the process.
            it->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void RadioServer::AcceptLoop() {
    while (Running()) {
        ReapConnections(false);
        pollfd waiting{listen_fd_, POLLIN, 0};
        if (poll(&waiting, 1, kTickMilliseconds) <= 0) continue;
        const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Counts connections turned away by the cap below as well; those are closed without an
        // answer.
        ++accepted_;
        std::lock_guard lock(connections_mutex_);
        if (connections_.size() >= static_cast<size_t>(kMaxConnections)) {
            close(fd);
            continue;
        }
        // Shared between the thread and its list entry, because entries move when the vector grows
        // or shrinks. The flag is set after the socket is closed, so a reaped connection is a
        // closed one.
        auto done = std::make_shared<std::atomic<bool>>(false);
        connections_.push_back({std::thread([this, fd, done] {
                                    Serve(fd);
                                    close(fd);
                                    *done = true;
                                }),
                                done});
    }
}

namespace {

// Waits for the socket in steps so that stop and lifetime are noticed.
// Returns false when the server should give up on this connection.
template <typename Running>
bool WaitFor(int fd, short events, const Running& running) {
    while (running()) {
        pollfd waiting{fd, events, 0};
        const int ready = poll(&waiting, 1, kTickMilliseconds);
        // A hang-up is not a failure here: unread bytes may remain, and recv reports the end by
        // returning 0.
        if (ready > 0) return (waiting.revents & (POLLERR | POLLNVAL)) == 0;
        if (ready < 0 && errno != EINTR) return false;
    }
    return false;
}

template <typename Running>
bool SendAll(int fd, const uint8_t* data, size_t size, const Running& running) {
    while (size > 0) {
        if (!WaitFor(fd, POLLOUT, running)) return false;
        // MSG_NOSIGNAL turns a write to a departed client into an error instead of a SIGPIPE that
        // would kill the test. MSG_DONTWAIT makes send take what fits, where a blocking one could
        // outlast the stop flag.
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return false;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

template <typename Running>
bool SendText(int fd, std::string_view text, const Running& running) {
    return SendAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size(), running);
}

template <typename Running>
void SleepFor(std::chrono::steady_clock::duration wait, const Running& running) {
    // A zero or negative wait returns at once; the pacing in Stream relies on this when it is
    // behind.
    const auto until = std::chrono::steady_clock::now() + wait;
    while (running() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            until - std::chrono::steady_clock::now(), std::chrono::milliseconds(kTickMilliseconds)));
    }
}

}  // namespace

void RadioServer::Serve(int fd) {
    const auto running = [this] { return Running(); };
    std::string head;
    // The whole head is searched each time because the blank line may arrive split over two reads.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMaxRequestHead || !WaitFor(fd, POLLIN, running)) return;
        char buffer[2048];
        const ssize_t received = recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (received == 0) return;
        if (received < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return;
        }
        head.append(buffer, static_cast<size_t>(received));
    }
    head.resize(head.find("\r\n\r\n") + 4);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(head);
    }
    // For "GET /stream HTTP/1.0" the spaces are at 3 and 11, giving the 7 characters "/stream".
    const size_t path_start = head.find(' ');
    const size_t path_end = head.find(' ', path_start + 1);
    if (path_start == std::string::npos || path_end == std::string::npos) return;
    const std::string path = head.substr(path_start + 1, path_end - path_start - 1);
    const bool metadata = HeaderValue(head, "icy-metadata") == "1";
    // Asked for after the head was read, so a client that leaves before sending one uses up none
    // of the path's routes.
    const RadioRoute route = RouteFor(path);

    SleepFor(route.first_byte_delay, running);
    if (!Running()) return;
    if (route.status == 301 || route.status == 302 || route.status == 307) {
        // With a body, as real servers send: it must not end up as audio.
        const std::string body = "moved to " + route.location + "\n";
        SendText(fd,
                 "HTTP/1.0 " + std::to_string(route.status) + " Moved\r\nLocation: " + route.location +
                     "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                     body,
                 running);
        return;
    }
    if (route.status == 200 && route.body) {
        const std::string& body = *route.body;
        // Only the open-ended form players send: "bytes=N-".
        const std::string range = HeaderValue(head, "range");
        size_t from = 0;
        // The clamp keeps the subtraction below from wrapping and substr from throwing when the
        // start lies past the end.
        if (route.ranges && !route.ranges_ignored && range.starts_with("bytes=") && range.ends_with("-"))
            from = std::min<size_t>(std::stoul(range.substr(6)), body.size());
        // "bytes=0-" also gets a 206, though from is 0. For a 1000-byte body, "bytes=200-" gives
        // "bytes 200-999/1000" and a length of 800.
        const bool partial = from > 0 || (route.ranges && !route.ranges_ignored && !range.empty());
        std::string answer = partial ? "HTTP/1.0 206 Partial Content\r\n" : "HTTP/1.0 200 OK\r\n";
        answer += "Content-Type: " + route.content_type + "\r\n";
        if (route.ranges) answer += "Accept-Ranges: bytes\r\n";
        if (partial)
            answer += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" +
                      std::to_string(body.size()) + "\r\n";
        answer += "Content-Length: " + std::to_string(body.size() - from) + "\r\n\r\n";
        // A connection that breaks off: fewer bytes than it said.
        const size_t count = route.close_after ? std::min(*route.close_after, body.size() - from) : body.size() - from;
        if (SendText(fd, answer, running)) SendText(fd, std::string_view(body).substr(from, count), running);
        return;
    }
    if (route.status != 200) {
        const std::string body = "status " + std::to_string(route.status) + "\n";
        SendText(fd,
                 "HTTP/1.0 " + std::to_string(route.status) + " Error\r\nContent-Type: text/plain\r\n" +
                     "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
                 running);
        return;
    }
    Stream(fd, route, metadata);
}

namespace {

// Byte `at` of a clock route's stream (see RadioRoute::clock).
uint8_t ClockByte(std::chrono::steady_clock::time_point start, const RadioRoute& route, size_t at) {
    // Each byte is worked out from its position alone, so chunks may cut records anywhere. Byte 42
    // belongs to the record at 32; its offset 10 selects the time's third byte, a shift by 16.
    const size_t record = at - at % 16;
    if (at % 16 < 8) return static_cast<uint8_t>(kClockMarker[at % 16]);
    // The whole record carries the time of its first byte. Without a burst, at 16000 bytes per
    // second, the record at 32 is due 2000 microseconds after the start; bytes within the burst
    // are due at the start itself.
    const size_t paced = record > route.burst_bytes ? record - route.burst_bytes : 0;
    const auto due =
        start + std::chrono::microseconds(route.bytes_per_second > 0 ? paced * 1000000 / route.bytes_per_second : 0);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(due.time_since_epoch()).count();
    return static_cast<uint8_t>(static_cast<uint64_t>(micros) >> (8 * (at % 16 - 8)));
}

}  // namespace

void RadioServer::Stream(int fd, const RadioRoute& route, bool metadata) {
    const auto running = [this] { return Running(); };
    const size_t metaint = metadata && !route.metaint_header ? route.metaint : 0;
    std::string answer = route.status_line.empty() ? "HTTP/1.0 200 OK" : route.status_line;
    answer += "\r\nContent-Type: " + route.content_type + "\r\n";
    for (const auto& [name, value] : route.headers) answer += name + ": " + value + "\r\n";
    if (route.metaint_header) {
        answer += "icy-metaint: " + *route.metaint_header + "\r\n";
    } else if (metaint > 0) {
        answer += "icy-metaint: " + std::to_string(metaint) + "\r\n";
    }
    answer += "\r\n";
    if (!SendText(fd, answer, running)) return;

    auto start = std::chrono::steady_clock::now();
    size_t sent = 0;                  // audio bytes
    size_t until_metadata = metaint;  // audio bytes left before the next block
    uint64_t sent_version = 0;        // metadata text last sent on this connection
    // Sends audio up to `limit` bytes; false when the connection is gone.
    const auto send_until = [&](size_t limit) {
        std::vector<uint8_t> chunk;
        while (sent < limit && Running()) {
            if (route.bytes_per_second > 0 && sent >= route.burst_bytes) {
                // Due times count from the start, not from the last chunk, so delays do not add up
                // and a late sender catches up. At 16000 bytes per second with a burst of 8000,
                // byte 24000 is due after one second.
                const size_t paced = sent - route.burst_bytes;
                SleepFor(start + std::chrono::microseconds(paced * 1000000 / route.bytes_per_second) -
                             std::chrono::steady_clock::now(),
                         running);
            }
            size_t count = std::min(kChunkBytes, limit - sent);
            if (metaint > 0) count = std::min(count, until_metadata);
            {
                // Locked for the copy of one chunk and released before sending, so a slow client
                // does not hold up the setters, and new audio is heard from the next chunk on.
                std::lock_guard lock(mutex_);
                const std::vector<uint8_t>& source = route.garbage ? Garbage() : route.audio ? *route.audio : audio_;
                if (source.empty() && !route.clock) return false;
                chunk.resize(count);
                for (size_t i = 0; i < count; ++i) {
                    chunk[i] = route.clock ? ClockByte(start, route, sent + i) : source[(sent + i) % source.size()];
                }
            }
            if (!SendAll(fd, chunk.data(), chunk.size(), running)) return false;
            sent += count;
            if (metaint == 0) continue;
            until_metadata -= count;
            // A block due exactly at the limit is held back with until_metadata at 0. If the
            // stream goes on after a stall, the next call makes a pass of zero audio bytes and
            // sends that block first.
            if (until_metadata > 0 || sent >= limit) continue;
            until_metadata = metaint;
            std::vector<uint8_t> block;
            {
                std::lock_guard lock(mutex_);
                if (route.max_size_metadata) {
                    block.assign(1 + kMaxMetadataBytes, 0);
                    block[0] = 255;
                    std::copy(metadata_.begin(), metadata_.end(), block.begin() + 1);
                } else if (metadata_version_ != sent_version) {
                    // Rounded up to whole units: the 20 characters of "StreamTitle='A - B';" need
                    // 2, so the block is 33 bytes with its length byte.
                    const size_t units = (metadata_.size() + 15) / 16;
                    block.assign(1 + units * 16, 0);
                    block[0] = static_cast<uint8_t>(units);
                    std::copy(metadata_.begin(), metadata_.end(), block.begin() + 1);
                } else {
                    // A lone zero length byte says that nothing has changed.
                    block.assign(1, 0);
                }
                // Noted under the same lock as the copy, so a text set during the send below goes
                // out with the next block.
                sent_version = metadata_version_;
            }
            if (!SendAll(fd, block.data(), block.size(), running)) return false;
        }
        return true;
    };
    const size_t close_at = route.close_after.value_or(SIZE_MAX);
    // Runs to whichever limit comes first. The tests of sent further down tell which one was
    // reached, and also whether the server stopped before either.
    if (!send_until(std::min(route.stall_after.value_or(SIZE_MAX), close_at))) return;
    if (route.stall_after && sent >= *route.stall_after && route.stall_for.count() > 0) {
        // Silent for a while on the open connection, then the stream goes
        // on at its pace.
        SleepFor(route.stall_for, running);
        // Moves the schedule by the silence; otherwise the pace would count it as lag, and after 2
        // seconds at 16000 bytes per second would send 32000 bytes at once.
        start += route.stall_for;
        if (!send_until(close_at)) return;
    }
    if (route.reset && route.close_after && sent >= *route.close_after) {
        // A zero linger time makes close() send a reset.
        const linger abort{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        return;
    }
    if (route.stall_after && sent >= *route.stall_after && route.stall_for.count() == 0) {
        // Keep the connection open and silent until the client leaves.
        char buffer[256];
        // Whatever the client still sends is dropped; the wait also wakes when it closes, and recv
        // then returns 0.
        while (WaitFor(fd, POLLIN, running)) {
            const ssize_t received = recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (received == 0 || (received < 0 && errno != EAGAIN && errno != EINTR)) return;
        }
    }
}

}  // namespace radio_test
