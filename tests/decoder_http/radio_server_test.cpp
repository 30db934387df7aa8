// The test radio server on the wire, read with a plain socket, so that the
// source tests do not rest on a server that shares a client's mistake.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "radio_server.h"

namespace {

// A connected socket to 127.0.0.1:port, or -1.
int Connect(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // A failed socket() leaves fd at -1, which skips connect and is returned as it is. A failed
    // connect closes the descriptor here, so the caller owns one to close only when the result is
    // not -1.
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Up to `limit` bytes, until the peer closes or nothing comes for `wait_ms`.
std::string Receive(int fd, size_t limit, int wait_ms) {
    std::string answer;
    char buffer[4096];
    pollfd waiting{fd, POLLIN, 0};
    // The limit is tested first, so a full answer returns without another wait. The wait starts
    // afresh for each chunk and does not bound the whole call. A timeout (0) and a poll error (-1)
    // both end the loop.
    while (answer.size() < limit && poll(&waiting, 1, wait_ms) > 0) {
        // Asking for no more than what is left of the limit leaves later bytes in the socket,
        // where the next Receive on the same descriptor finds them.
        const ssize_t got = recv(fd, buffer, std::min(sizeof(buffer), limit - answer.size()), 0);
        if (got <= 0) break;
        answer.append(buffer, static_cast<size_t>(got));
    }
    return answer;
}

// Sends a request and returns everything the server sends until it closes.
std::string Fetch(uint16_t port, const std::string& request) {
    const int fd = Connect(port);
    if (fd < 0) return {};
    std::string answer;
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
    // would kill the test process. A partial send counts as a failure too and gives an empty
    // answer.
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        // With no real limit, only the server's close or 30 seconds of silence ends the read, so
        // routes fetched this way need to close by themselves.
        answer = Receive(fd, SIZE_MAX, 30000);
    }
    close(fd);
    return answer;
}

class RadioServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bytes run 7, 38, 69 and so on, cut to 8 bits. As 31 is odd, the pattern repeats only
        // after 256 bytes, so audio that is shifted, lost or doubled by a few bytes does not
        // compare equal.
        for (int i = 0; i < 1000; ++i) audio_.push_back(static_cast<uint8_t>(i * 31 + 7));
        server_.SetAudio(audio_);
        server_.Start();
    }
    // Positions past the end wrap to the start of the audio. The modulo needs audio_ to be filled,
    // which SetUp does.
    std::string AudioText(size_t from, size_t count) const {
        std::string text;
        for (size_t i = from; i < from + count; ++i) text += static_cast<char>(audio_[i % audio_.size()]);
        return text;
    }

    std::vector<uint8_t> audio_;
    radio_test::RadioServer server_;
};

TEST_F(RadioServerTest, InsertsMetadataEveryMetaintBytesOnlyWhenAsked) {
    // close_after counts audio bytes alone: 900 of them arrive together with 34 bytes of metadata.
    server_.SetRoute("/s", {.headers = {{"icy-name", "Wire FM"}}, .metaint = 300, .close_after = 900});
    server_.SetTitle("A - B");
    // There is no blank after the colon here, while the fault test below sends one; the server has
    // to accept both spellings.
    const std::string with = Fetch(server_.Port(), "GET /s HTTP/1.0\r\nIcy-MetaData:1\r\n\r\n");
    const std::string head =
        "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Wire FM\r\nicy-metaint: 300\r\n\r\n";
    // The title once, then empty blocks while it stays; none after the last audio.
    std::string block = "StreamTitle='A - B';";
    // A block is padded with zeros to a multiple of 16, and its length byte counts those units:
    // the 20 characters of the title text become 32 bytes, hence the \x02 below.
    block.resize(32, '\0');
    // The empty block is added as the char '\0', which appends one zero byte; the string literal
    // "\0" would append nothing.
    EXPECT_EQ(with, head + AudioText(0, 300) + '\x02' + block + AudioText(300, 300) + '\0' + AudioText(600, 300));

    const std::string without = Fetch(server_.Port(), "GET /s HTTP/1.0\r\n\r\n");
    EXPECT_EQ(without, "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Wire FM\r\n\r\n" + AudioText(0, 900));
    ASSERT_EQ(server_.Requests().size(), 2u);
    EXPECT_EQ(server_.Requests()[1], "GET /s HTTP/1.0\r\n\r\n");
}

TEST_F(RadioServerTest, FaultsShowOnTheWire) {
    server_.SetRoute("/gone", {.status = 404});
    server_.SetRoute("/moved", {.status = 302, .location = "/s"});
    server_.SetRoute("/old", {.status_line = "ICY 200 OK", .metaint = 0, .close_after = 10});
    server_.SetRoute("/bogus", {.metaint_header = "abc", .close_after = 500});
    // 300 audio bytes at an interval of 100 give two blocks, after byte 100 and byte 200, as none
    // follows the last audio.
    server_.SetRoute("/big", {.metaint = 100, .max_size_metadata = true, .close_after = 300});
    const auto get = [&](const std::string& path) {
        return Fetch(server_.Port(), "GET " + path + " HTTP/1.0\r\nIcy-MetaData: 1\r\n\r\n");
    };
    // Thirteen characters reach just past the status code, so the reason phrase is left open.
    EXPECT_EQ(get("/gone").substr(0, 13), "HTTP/1.0 404 ");
    const std::string moved = get("/moved");
    EXPECT_EQ(moved.substr(0, 13), "HTTP/1.0 302 ");
    EXPECT_NE(moved.find("\r\nLocation: /s\r\n"), std::string::npos) << moved;
    EXPECT_EQ(get("/old"), "ICY 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n" + AudioText(0, 10));
    EXPECT_EQ(get("/bogus"),
              "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-metaint: abc\r\n\r\n" + AudioText(0, 500));
    const std::string big = get("/big");
    const size_t body = big.find("\r\n\r\n") + 4;
    // Each block is a length byte plus 255 * 16 = 4080 bytes, so two take 8162 and the body is
    // 8462 bytes long. The assertion also guards the indexing below.
    ASSERT_EQ(big.size(), body + 300 + 2 * (1 + 255 * 16));
    EXPECT_EQ(big[body + 100], '\xff');
    // The second length byte lies at 100 + 4081 + 100 = 4281 in the body.
    EXPECT_EQ(big[body + 100 + 1 + 255 * 16 + 100], '\xff');
}

TEST_F(RadioServerTest, StallKeepsTheConnectionOpenUntilStop) {
    server_.SetRoute("/stall", {.metaint = 0, .stall_after = 50});
    const int fd = Connect(server_.Port());
    ASSERT_GE(fd, 0);
    const std::string request = "GET /stall HTTP/1.0\r\n\r\n";
    ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n";
    EXPECT_EQ(Receive(fd, head.size() + 50, 30000), head + AudioText(0, 50));
    // Nothing more, and no end, while the server runs.
    EXPECT_EQ(Receive(fd, 1, 300), "");
    // Receive also returns an empty string when the peer has closed, so this count is what shows
    // the connection is still held.
    EXPECT_EQ(server_.ActiveConnections(), 1u);
    server_.Stop();
    EXPECT_EQ(server_.ActiveConnections(), 0u);
    char byte;
    // Zero means an orderly close; a reset would make recv return -1.
    EXPECT_EQ(recv(fd, &byte, 1, 0), 0) << "Stop closes the connection";
    close(fd);
}

}  // namespace
