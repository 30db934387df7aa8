// A loopback radio station for the soak run, steered line by line on
// standard input. Streams an MP3 file at its byte rate on every path, with
// metadata, and on request misbehaves from the next connection on.
//
//   radio_soak_server MP3_FILE BYTES_PER_SECOND LIFETIME_SECONDS [BURST_BYTES]
// BURST_BYTES go out at once on connecting, before the pace. Prints its port on the first line of standard output.
// Commands:
//   normal | close BYTES | stall BYTES | garbage | title TEXT | quit
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "radio_server.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: radio_soak_server MP3_FILE BYTES_PER_SECOND LIFETIME_SECONDS [BURST_BYTES]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<uint8_t> audio((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (audio.empty()) {
        std::fprintf(stderr, "no audio in %s\n", argv[1]);
        return 2;
    }
    const size_t rate = std::stoul(argv[2]);
    radio_test::RadioServer server{std::chrono::seconds(std::stoi(argv[3]))};
    server.SetAudio(std::move(audio));
    server.SetTitle("Soak - Station");
    const size_t burst = argc > 4 ? std::stoul(argv[4]) : 0;
    radio_test::RadioRoute route{
        .headers = {{"icy-name", "Soak FM"}}, .metaint = 16000, .bytes_per_second = rate, .burst_bytes = burst};
    server.SetRoute("/live", route);
    std::printf("%u\n", unsigned(server.Start()));
    std::fflush(stdout);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        radio_test::RadioRoute next = route;
        size_t bytes = 0;
        if (command == "quit") break;
        if (command == "title") {
            std::string text;
            std::getline(words >> std::ws, text);
            server.SetTitle(text);
            continue;
        }
        if (command == "close" && words >> bytes) next.close_after = bytes;
        else if (command == "stall" && words >> bytes) next.stall_after = bytes;
        else if (command == "garbage") next.garbage = true;
        else if (command != "normal") {
            std::fprintf(stderr, "unknown command: %s\n", line.c_str());
            continue;
        }
        server.SetRoute("/live", next);
        std::fprintf(stderr, "%s; %zu connections so far\n", line.c_str(), server.AcceptedConnections());
    }
    server.Stop();
    return 0;
}
