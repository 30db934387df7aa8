/*
 * Runs a private PulseAudio daemon with a null sink inside a temporary folder and points the
 * environment of the whole process at it, so clients started later find this server. The
 * constructor prepares the folder and calls Start(); Kill() followed by Start() imitates a server
 * crash and restart in the same folder. Ending the daemon relies on the pid file under
 * PULSE_RUNTIME_PATH, so that variable must stay as the constructor set it. SinkInputs() reads the
 * current streams from the text that pactl prints.
 */
#include "pulse_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

std::string Output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0) out.append(buffer.data(), n);
    pclose(p);
    return out;
}

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

PulseServer::PulseServer() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pulse-test-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place. On failure folder_ stays empty, so no
    // server is started and the destructor has no folder to remove.
    if (!mkdtemp(tmpl.data())) return;
    folder_ = tmpl;
    const std::string runtime = folder_ + "/run";
    mkdir(runtime.c_str(), 0700);
    mkdir((folder_ + "/home").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("HOME", (folder_ + "/home").c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", (runtime + "/pulse").c_str(), 1);
    // An inherited PULSE_SERVER would take precedence over the runtime path and lead clients to
    // another server.
    unsetenv("PULSE_SERVER");
    Start();
}

bool PulseServer::Start() {
    if (!Run("pulseaudio -n --daemonize=yes --exit-idle-time=-1 --load=module-native-protocol-unix "
             "--load='module-null-sink sink_name=test_sink rate=44100 channels=2'"))
        return false;
    // The daemon may not answer at once, so it is asked up to 100 times with 50 ms between, about
    // 5 seconds plus the time pactl itself takes.
    for (int i = 0; i < 100 && !running_; ++i) {
        running_ = Run("pactl info");
        if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!running_) return false;
    answered_at_ = std::chrono::steady_clock::now();
    Run("pactl set-default-sink test_sink");
    // pacat --latency-msec=20 fed from /dev/zero.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/zero", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Reading endless zeros, pacat holds a silent stream open on the sink until EndServer
    // terminates it.
    char* argv[] = {const_cast<char*>("pacat"), const_cast<char*>("--latency-msec=20"), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "pacat", &actions, nullptr, argv, environ) == 0) keeper_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return true;
}

namespace {
void EndServer(int& keeper, bool& running, int signal) {
    if (keeper > 0) {
        kill(keeper, SIGTERM);
        // Collects the ended child so that it does not remain as a zombie.
        waitpid(keeper, nullptr, 0);
        keeper = 0;
    }
    if (!running) return;
    running = false;
    std::ifstream pidFile(std::string(getenv("PULSE_RUNTIME_PATH")) + "/pid");
    int pid = 0;
    if (!(pidFile >> pid) || pid <= 0) return;
    kill(pid, signal);
    // Gone when the process is: its socket and pid file go with a restart.
    for (int i = 0; i < 200 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
}  // namespace

void PulseServer::Kill() {
    EndServer(keeper_, running_, SIGKILL);
    std::error_code ignored;
    // A server ended by SIGKILL cannot remove its own pid file, and the old number must not be
    // there for the next start.
    std::filesystem::remove(std::string(getenv("PULSE_RUNTIME_PATH")) + "/pid", ignored);
}

PulseServer::~PulseServer() {
    EndServer(keeper_, running_, SIGTERM);
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::vector<std::map<std::string, std::string>> PulseServer::SinkInputs() {
    std::vector<std::map<std::string, std::string>> inputs;
    std::istringstream lines(Output("pactl list sink-inputs"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Sink Input #", 0) == 0) {
            inputs.emplace_back();
            continue;
        }
        // Properties are the lines "\t\tkey = "value"".
        if (inputs.empty() || line.rfind("\t\t", 0) != 0) continue;
        const size_t eq = line.find(" = \"");
        if (eq == std::string::npos || line.back() != '"') continue;
        const size_t start = line.find_first_not_of(" \t");
        // For a line of two tabs and media.name = "abc", eq is 12 and start is 2: the key takes 10
        // characters, and the value starts at 16 with 20 - 12 - 5 = 3 characters, leaving out both
        // quotes.
        inputs.back()[line.substr(start, eq - start)] = line.substr(eq + 4, line.size() - eq - 5);
    }
    return inputs;
}
