// The player keeps its list file up to date while it runs: an edit made
// moments before the player is killed (no close, no exit save) is in the
// list file, whole, when it comes back. The real program runs from a
// program folder of its own, offscreen and without a session bus, and is
// given a file on its command line, which appends it to the saved list.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

}  // namespace

TEST(ListAfterKill, AnEditJustBeforeAKillIsInTheListFile) {
    char pattern[] = "/tmp/corvanel-list-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir(pattern);
    const fs::path program = fs::path(CORVANEL_PROGRAM);
    for (const fs::directory_entry& e : fs::directory_iterator(program.parent_path()))
        if (e.path().filename() == "corvanel" || e.path().filename().string().rfind("libxa", 0) == 0)
            fs::copy_file(e.path(), dir / e.path().filename());
    Write(dir / "Corvanel.pls", "/m/saved.mp3\r\n");
    const std::string added = (dir / "added.mp3").string();
    Write(added, "");
    const std::string expected = "/m/saved.mp3\r\n" + added + "\r\n";

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("HOME", dir.c_str(), 1);
        // No bus: the start neither hands over to a running player nor waits.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        const std::string exe = (dir / "corvanel").string();
        ::execl(exe.c_str(), exe.c_str(), added.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The file is what tells that the edit was written; the wait is bounded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string content = Read(dir / "Corvanel.pls");
    while (content != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        content = Read(dir / "Corvanel.pls");
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the player ended before the kill";
    EXPECT_EQ(Read(dir / "Corvanel.pls"), expected);
    // No temporary file of the finished write is left beside the list.
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().rfind("Corvanel.pls.", 0), 0u) << e.path();
    fs::remove_all(dir);
}
