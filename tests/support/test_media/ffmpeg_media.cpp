/*
 * Builds command lines for ffmpeg and runs them as child processes, reporting success as a bool.
 * Generate puts a lavfi source before the output options and passes on to Ffmpeg, which adds the
 * quiet, overwriting flags and the output path and leaves the process to RunTool. Sine,
 * Expressions and SineOf only build source text, with the doubles in it written by Number.
 */
#include "ffmpeg_media.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

extern char** environ;

namespace test_media {

bool RunTool(std::vector<std::string> words) {
    // argv points into the strings of words, so words must not change until the spawn.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // posix_spawnp: the child runs only the C library until exec. After a
    // fork of a threaded test (QProcess's, system's) ThreadSanitizer lost
    // track of the parent's locks and reported races that are not there.
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    pid_t done = 0;
    // With WNOHANG, waitpid gives 0 while the child runs. An error gives -1, which ends the loop
    // too and fails the done == pid test below.
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
        kill(pid, SIGKILL);
        // Blocks until the killed child is reaped, so no zombie stays behind.
        waitpid(pid, &status, 0);
        return false;
    }
    return done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Ffmpeg(const std::vector<std::string>& arguments, const std::string& out) {
    std::vector<std::string> words{"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words.push_back(out);
    std::error_code ignored;
    return RunTool(std::move(words)) && std::filesystem::exists(out, ignored);
}

bool Generate(const std::string& source, const std::vector<std::string>& options, const std::string& out) {
    std::vector<std::string> arguments{"-f", "lavfi", "-i", source};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return Ffmpeg(arguments, out);
}

std::string Sine(double frequency, int rate, double seconds) {
    return "sine=frequency=" + Number(frequency) + ":sample_rate=" + std::to_string(rate) +
           ":duration=" + Number(seconds);
}

std::string Expressions(const std::vector<std::string>& channels, int rate, double seconds) {
    std::string all;
    // Channels "0" and "t" at 8000 Hz for 1 second give "aevalsrc=0|t:s=8000:d=1".
    for (const std::string& c : channels) all += (all.empty() ? "" : "|") + c;
    return "aevalsrc=" + all + ":s=" + std::to_string(rate) + ":d=" + Number(seconds);
}

std::string SineOf(double amplitude, double frequency, double ahead) {
    // SineOf(0.5, 440, 2) gives "0.5*sin(2*PI*440*(t+2))".
    const std::string t = ahead == 0 ? "t" : "(t+" + Number(ahead) + ")";
    return Number(amplitude) + "*sin(2*PI*" + Number(frequency) + "*" + t + ")";
}

std::string Number(double value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // with a point in any locale. It adds no terminating zero, hence the end pointer.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace test_media
