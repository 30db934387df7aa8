/*
 * Runs a throwaway radio station on the loopback address and reports when it can be heard. Start
 * makes the folder and password, then brings up the server and after it the source, which needs a
 * listening server to connect to. Each step polls until it works or its program has ended, and a
 * failure comes back as text with the logs in it. Restart reuses the folder, password and port, so
 * it needs an earlier Start. A process id of -1 means that no program is running, which lets the
 * helpers be called again without harm.
 */
#include "icecast_station.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace radio_e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Both programs end by themselves after this, whatever becomes of the test.
constexpr const char* kLifetimeSeconds = "120";
// Limits each wait, not Start as a whole: three tries at the server and one at the source can take
// about four times as long.
constexpr auto kPatience = 20s;

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// A port that was free a moment ago; icecast2 cannot be handed a socket.
uint16_t FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    // The port in the address is still 0, which lets the kernel choose one, and getsockname then
    // reads it back. If either call fails, the result stays 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

// A completed connect shows only that some program listens on the port, not which one. StartServer
// therefore also checks that its own server is alive.
bool Accepts(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

// Runs `timeout` with the program in a new process group, output to `log`.
pid_t Spawn(std::vector<std::string> arguments, const std::string& log) {
    // The pid returned is that of `timeout`, with the real program as its child.
    arguments.insert(arguments.begin(), {"timeout", "-s", "KILL", kLifetimeSeconds});
    std::vector<char*> argv;
    // argv points into the strings themselves, so the arguments must not change after this; the
    // insertion has to come first.
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Appending keeps the output of earlier attempts and of the run before a Restart in the same
    // log.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child leader of a new group whose id is its own pid. Kill relies on this.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    // posix_spawnp returns an error number and may leave pid undefined on failure, so it is set
    // back to -1.
    if (posix_spawnp(&pid, "timeout", &actions, &attributes, argv.data(), environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reaps the process if it has ended; the pid is then forgotten.
bool Exited(pid_t& pid) {
    int status = 0;
    // waitpid gives 0 while the process still runs. A pid already forgotten counts as ended, so
    // asking twice, as the callers do, gives the same answer.
    if (pid > 0 && waitpid(pid, &status, WNOHANG) != pid) return false;
    pid = -1;
    return true;
}

void Kill(pid_t& pid) {
    if (pid <= 0) return;
    // The negative pid reaches the whole group. Killing `timeout` alone would leave the server or
    // ffmpeg running, as it cannot pass SIGKILL on.
    kill(-pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

template <typename Predicate>
bool PollUntil(Predicate done) {
    const auto until = Clock::now() + kPatience;
    // The condition is tried before the clock, so it runs at least once, and a slow one can
    // overrun the limit: MountStreams alone may take 5 s.
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Taking 0 bytes of a block makes curl break off the transfer, which would otherwise go on until
// the timeout, as the stream has no end.
size_t StopAtFirstByte(char*, size_t, size_t, void* seen) {
    *static_cast<bool*>(seen) = true;
    return 0;
}

// Claims the whole block as used so that curl carries on. Without a callback curl would write the
// answer to standard output.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

IcecastStation::~IcecastStation() { Stop(); }

bool IcecastStation::Installed() { return OnPath("icecast2") && OnPath("ffmpeg") && OnPath("timeout"); }

std::string IcecastStation::Start() {
    std::string folder = (std::filesystem::temp_directory_path() / "icecast_XXXXXX").string();
    // mkdtemp replaces the X's in place, so the name is valid only afterwards. folder_ is set only
    // on success, so Stop never removes a folder that was not made.
    if (!mkdtemp(folder.data())) return "no temporary folder";
    folder_ = folder;
    password_ = "pw" + std::to_string(getpid());
    std::error_code ignored;
    std::filesystem::create_directory(folder_ + "/log", ignored);
    // As root the server becomes the icecast2 user, which must get through
    // the folder and write its logs.
    chmod(folder_.c_str(), 0755);
    if (geteuid() == 0) {
        const passwd* user = getpwnam("icecast2");
        const group* group = getgrnam("icecast");
        if (!user || !group) return "icecast2 runs as root only as the user icecast2, which is missing";
        if (chown((folder_ + "/log").c_str(), user->pw_uid, group->gr_gid) != 0)
            return "cannot hand over the log folder";
    }
    std::string error;
    // The port may be taken between choosing and binding it: try a few.
    bool started = false;
    // Each attempt chooses a new port, and the text returned is that of the last one.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) started = StartServer(&error, true);
    if (!started) return error;

    return StartSource();
}

std::string IcecastStation::StartSource() {
    // -re makes ffmpeg send the tone at playing speed; otherwise it would encode the endless input
    // as fast as it could.
    source_ = Spawn({"ffmpeg",
                     "-nostdin",
                     "-loglevel",
                     "error",
                     "-re",
                     "-f",
                     "lavfi",
                     "-i",
                     "sine=frequency=660:sample_rate=" + std::to_string(rate_),
                     "-ac",
                     "2",
                     "-c:a",
                     "libmp3lame",
                     "-b:a",
                     "128k",
                     "-content_type",
                     "audio/mpeg",
                     "-ice_name",
                     "Test Radio",
                     "-f",
                     "mp3",
                     "icecast://source:" + password_ + "@127.0.0.1:" + std::to_string(port_) + "/test.mp3"},
                    folder_ + "/ffmpeg.log");
    if (source_ < 0) return "cannot start ffmpeg";
    // The poll also ends when ffmpeg has died, so as not to sit out the 20 s. Its success alone
    // therefore proves nothing, and the mount is asked once more.
    if (!PollUntil([&] { return Exited(source_) || MountStreams(); }) || !MountStreams()) {
        return "the mount does not stream; ffmpeg says: " + Log("ffmpeg.log") +
               " icecast2 says: " + Log("log/error.log");
    }
    return {};
}

std::string IcecastStation::Restart(std::chrono::milliseconds down, int rate) {
    rate_ = rate;
    Kill(source_);
    Kill(server_);
    std::this_thread::sleep_for(down);
    std::string error;
    // The same port: listeners come back to the address they know.
    if (!StartServer(&error, false)) return error;
    return StartSource();
}

bool IcecastStation::StartServer(std::string* error, bool new_port) {
    if (new_port) port_ = FreePort();
    const std::string config = folder_ + "/icecast.xml";
    {
        // The inner block closes the file, and so writes it out in full, before the server is
        // started to read it.
        std::ofstream xml(config);
        xml << "<icecast>\n"
               "  <limits><clients>20</clients><sources>2</sources><burst-size>65535</burst-size></limits>\n"
               "  <authentication><source-password>"
            << password_
            << "</source-password>"
               "<admin-user>admin</admin-user><admin-password>"
            << password_
            << "</admin-password>"
               "</authentication>\n"
               "  <hostname>127.0.0.1</hostname>\n"
               "  <listen-socket><port>"
            << port_
            << "</port><bind-address>127.0.0.1</bind-address></listen-socket>\n"
               "  <paths><logdir>"
            << folder_
            << "/log</logdir>"
               "<webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></paths>\n"
               "  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog>"
               "<loglevel>3</loglevel></logging>\n"
               "  <security><chroot>0</chroot>";
        if (geteuid() == 0) xml << "<changeowner><user>icecast2</user><group>icecast</group></changeowner>";
        xml << "</security>\n</icecast>\n";
    }
    server_ = Spawn({"icecast2", "-c", config}, folder_ + "/icecast.log");
    if (server_ < 0) {
        *error = "cannot start icecast2";
        return false;
    }
    // If another program took the port first, Accepts would succeed although icecast2 had given
    // up. The second Exited call tells the two apart.
    if (PollUntil([&] { return Exited(server_) || Accepts(port_); }) && !Exited(server_)) return true;
    Kill(server_);
    *error =
        "icecast2 does not listen on port " + std::to_string(port_) + ": " + Log("icecast.log") + Log("log/error.log");
    return false;
}

// Both programs end before their folder goes, since they write their logs there. A second call
// finds no pids and no folder and does nothing, so the destructor may follow an explicit Stop.
void IcecastStation::Stop() {
    Kill(source_);
    Kill(server_);
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

std::string IcecastStation::StreamUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/test.mp3"; }

bool IcecastStation::MountStreams() const {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    bool audio = false;
    curl_easy_setopt(curl, CURLOPT_URL, StreamUrl().c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    // A mount that is not there yet answers with an error status. With this option its error page
    // is not passed on as data, so it cannot pass for audio.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &StopAtFirstByte);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &audio);
    // The result is ignored on purpose: a streaming mount ends in a write error, because the
    // callback breaks off. Only the flag counts.
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return audio;
}

bool IcecastStation::SetTitle(const std::string& title) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    // Escaping keeps a title such as "A & B" in one piece; a bare & would end the song parameter.
    char* song = curl_easy_escape(curl, title.c_str(), static_cast<int>(title.size()));
    const std::string url = "http://127.0.0.1:" + std::to_string(port_) +
                            "/admin/metadata?mount=/test.mp3&mode=updinfo&song=" + (song ? song : "");
    curl_free(song);
    const std::string credentials = "admin:" + password_;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERPWD, credentials.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    // A refused login or an unknown mount gives an error status, which FAILONERROR turns into a
    // result other than CURLE_OK.
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return ok;
}

std::string IcecastStation::Log(const char* name) const {
    std::ifstream file(folder_ + "/" + name);
    std::stringstream text;
    // A file that is missing or empty adds nothing, so the error texts simply have a gap there.
    text << file.rdbuf();
    return text.str();
}

}  // namespace radio_e2e
