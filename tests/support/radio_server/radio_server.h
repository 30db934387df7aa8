#pragma once
// A radio station for tests: an HTTP server on 127.0.0.1 (ephemeral port)
// that loops given audio bytes as an ICY stream, with metadata blocks when
// the client asks for them, and with faults chosen per path.
//
//   radio_test::RadioServer server;
//   server.SetAudio(mp3_bytes);
//   server.SetTitle("Artist - Title");
//   server.SetRoute("/gone", {.status = 404});
//   server.SetRoutes("/drops", {{.close_after = 64000}, {.status = 410}});
//   server.SetRoute("/list.pls", {.body = "[playlist]\nFile1=...", .content_type = "audio/x-scpls"});
//   server.SetRoute("/song.mp3", {.body = file_bytes, .ranges = true});
//   server.Start();
//   ... open server.Url("/stream") ...
//
// Every path without a route of its own streams with RadioRoute{}.
// The server stops by itself after its lifetime; Stop() and the destructor
// end it at once, closing every connection.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace radio_test {

struct RadioRoute {
    // 200 streams; 301/302/307 redirect to `location`; anything else sends
    // a short text page with that status.
    int status = 200;
    std::string location{};
    // Replaces the whole first line of a 200 answer, e.g. "ICY 200 OK".
    std::string status_line{};
    // Further response headers of a 200 answer, e.g. {"icy-name", "Test FM"}.
    std::vector<std::pair<std::string, std::string>> headers{};
    // Audio bytes between two metadata blocks when the client sent
    // "Icy-MetaData: 1"; 0 for a station without metadata.
    size_t metaint = 8192;
    // When set, sent verbatim as the icy-metaint value (bogus values such as
    // "0" or "abc") and no metadata is inserted at all.
    std::optional<std::string> metaint_header{};
    // Every metadata block at the protocol's largest size (255 * 16 bytes),
    // sent at every interval, the text padded with zero bytes.
    bool max_size_metadata = false;
    // Audio bytes per second; 0 sends as fast as the client takes them.
    size_t bytes_per_second = 0;
    // With a byte rate: audio bytes sent at once on connecting before the
    // pace sets in, as icecast's burst on connect does.
    size_t burst_bytes = 0;
    // Wait before the first byte of the answer.
    std::chrono::milliseconds first_byte_delay{0};
    // After this many audio bytes send nothing more but keep the connection open.
    std::optional<size_t> stall_after{};
    // With stall_after: how long the silence lasts before the stream goes
    // on; 0 until the client leaves.
    std::chrono::milliseconds stall_for{0};
    // After this many audio bytes close the connection (also of a body).
    std::optional<size_t> close_after{};
    // Pseudo-random bytes (the same for every connection) instead of the audio.
    bool garbage = false;
    // Instead of audio, when each byte is due by the pace: 16-byte records
    // of kClockMarker and the steady clock's microseconds (little endian)
    // at the record's first byte, so that a reader tells how far behind the
    // send it plays.
    bool clock = false;
    // This route's own audio instead of the server's: a station that comes
    // back at another sample rate, say.
    std::optional<std::vector<uint8_t>> audio{};
    // With close_after: the connection is reset (RST) instead of closed.
    bool reset = false;
    // When set, a 200 answer sends this whole body with content_type and
    // a Content-Length instead of a stream: a station list, a playlist, a
    // segment, a web page.
    std::optional<std::string> body{};
    std::string content_type = "audio/mpeg";
    // With a body: "Accept-Ranges: bytes" is said, and "Range: bytes=N-" is
    // answered with 206, a Content-Range and the body from byte N on, as
    // file servers do.
    bool ranges = false;
    // With ranges: the server says so but ignores the Range header (200
    // and the whole body every time).
    bool ranges_ignored = false;
};

inline constexpr char kClockMarker[8] = {'@', 'c', 'l', 'o', 'c', 'k', '@', '\n'};

class RadioServer {
public:
    explicit RadioServer(std::chrono::seconds lifetime = std::chrono::seconds(60));
    ~RadioServer();
    RadioServer(const RadioServer&) = delete;
    RadioServer& operator=(const RadioServer&) = delete;

    // Set before or while streaming; connections pick changes up at once.
    void SetAudio(std::vector<uint8_t> audio);
    // The metadata text becomes "StreamTitle='<title>';". Each connection
    // sends the text in its first block after it was set or changed and
    // empty blocks while it stays (every block with max_size_metadata).
    void SetTitle(const std::string& title);
    // The exact metadata text, for malformed blocks; cut to 255 * 16 bytes.
    void SetMetadata(const std::string& text);
    void SetRoute(const std::string& path, RadioRoute route);
    // Connection n to the path (from 0) follows routes[n], the last one
    // every connection after: a station that drops and comes back, say.
    void SetRoutes(const std::string& path, std::vector<RadioRoute> routes);

    // Binds 127.0.0.1 on a free port and starts serving; returns the port.
    uint16_t Start();
    void Stop();

    uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path) const;
    // The audio bytes a client receives first from a route: the audio (or
    // the garbage) looped to `count` bytes, metadata left out.
    std::vector<uint8_t> ExpectedAudio(const RadioRoute& route, size_t count) const;
    // The request heads received so far, oldest first.
    std::vector<std::string> Requests() const;
    // Connections accepted so far.
    size_t AcceptedConnections() const { return accepted_; }
    // Connection threads not yet ended and joined; 0 means every
    // connection is closed and its thread gone.
    size_t ActiveConnections() const;

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void AcceptLoop();
    void Serve(int fd);
    void Stream(int fd, const RadioRoute& route, bool metadata);
    bool Running() const;
    RadioRoute RouteFor(const std::string& path);
    void ReapConnections(bool all);

    const std::chrono::seconds lifetime_;
    std::chrono::steady_clock::time_point deadline_;
    int listen_fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> accepted_{0};
    std::thread acceptor_;
    mutable std::mutex connections_mutex_;
    std::vector<Connection> connections_;  // guarded by connections_mutex_

    mutable std::mutex mutex_;
    std::vector<uint8_t> audio_;
    std::string metadata_;
    uint64_t metadata_version_ = 0;
    std::map<std::string, std::vector<RadioRoute>> routes_;
    std::map<std::string, size_t> served_;  // connections routed per path
    std::vector<std::string> requests_;
};

}  // namespace radio_test
