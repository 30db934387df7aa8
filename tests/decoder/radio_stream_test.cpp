// A radio stream from a local HTTP server, through the network source into
// the engine: open, station properties, progress, no seeking, end of stream.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "audio_analysis.h"
#include "test_player.h"

namespace xa_test {
namespace {

// Serves one connection with the bytes of a file as an endless-looking
// stream (no length), then closes; asked again, answers that the stream is
// gone. Gives up by itself after 20 s.
class OneShotRadio {
public:
    explicit OneShotRadio(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        body_.assign(std::istreambuf_iterator<char>(in), {});
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            ADD_FAILURE() << "no local socket";
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~OneShotRadio() {
        thread_.join();
        ::close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/live.mp3"; }

private:
    void Serve() {
        for (const bool first : {true, false}) {
            if (!ServeOne(first)) return;
        }
    }
    bool ServeOne(bool first) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 20000) != 1) return false;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return false;
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 20000) != 1) break;
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        const std::string head =
            first ? "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Test Radio\r\nicy-genre: Tests\r\n\r\n"
                  : "HTTP/1.0 410 Gone\r\nContent-Length: 0\r\n\r\n";
        Send(c, head.data(), head.size());
        if (first) Send(c, body_.data(), body_.size());
        ::close(c);
        return true;
    }
    static void Send(int c, const char* p, size_t n) {
        while (n > 0) {
            const ssize_t k = ::send(c, p, n, MSG_NOSIGNAL);
            if (k <= 0) return;
            p += k;
            n -= static_cast<size_t>(k);
        }
    }

    std::vector<char> body_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST(RadioStream, PlaysToTheEndWithStationPropertiesAndNoSeeking) {
    OneShotRadio radio(TestMedia::Path("tone.mp3"));
    TestPlayer p;
    ASSERT_TRUE(p.Open(radio.Url()));
    xa_input_seek(p.get(), 1, 2);  // a live stream does not seek
    ASSERT_TRUE(p.PlayToEnd());
    MessageRecorder& r = p.recorder();

    bool station = false;
    for (const Message& m : r.OfType(XA_MSG_STREAM_PROPERTIES))
        for (const auto& [name, value] : m.properties) station = station || value == "Test Radio";
    EXPECT_TRUE(station) << "the station name reaches the host";
    const auto progress = r.OfType(XA_MSG_PROGRESS);
    ASSERT_FALSE(progress.empty());
    for (const Message& m : progress) {
        EXPECT_GE(m.code, XA_PROGRESS_CONNECTING);
        EXPECT_LE(m.code, XA_PROGRESS_END_OF_STREAM);
    }
    EXPECT_TRUE(r.OfType(XA_MSG_STREAM_DURATION).empty());
    EXPECT_TRUE(r.OfType(XA_MSG_INPUT_POSITION).empty());
    EXPECT_FALSE(r.OfType(XA_MSG_INPUT_TIMECODE).empty());

    // All of it played, from the start: the seek did nothing.
    p.Delete();
    const Audio out = ReadWav(p.capture_path());
    EXPECT_NEAR(out.Frames() / 44100.0, 5.0, 0.2);
    // A stream has no length to trim the encoder's padding by: skip the end.
    std::vector<float> left = out.Channel(0, 4096);
    left.resize(left.size() > 8192 ? left.size() - 8192 : 0);
    EXPECT_NEAR(ZeroCrossingFrequency(left, out.rate), 1000.0, 1.0);
    EXPECT_NEAR(ToneAmplitude(left, 1000.0, out.rate), 0.475, 0.03);
}

}  // namespace
}  // namespace xa_test
