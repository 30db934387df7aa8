// The settings file and the list file are replaced whole: a writer killed at
// any moment leaves each file as one complete version, never a torn one.
// The writer is the player's own file code (settings_writer); the checker
// knows every version it can write and the order it writes them in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <filesystem>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "widgets/ini_file.h"
#include "widgets/safe_file.h"
#include "written_versions.h"

namespace fs = std::filesystem;
using crash_safety::kSettingsKeys;

namespace {

constexpr size_t kKeys = kSettingsKeys.size();

// What the two files on disk hold: the round of each settings key and of
// the list.
struct DiskState {
    std::array<int, kKeys> keyRounds{};
    int listRound = 0;
};

QByteArray ExpectedList(int round) {
    QByteArray out;
    for (const QByteArray& e : crash_safety::ListEntries(round)) out += e + "\r\n";
    return out;
}

// Reads both files; an error text when either is not one whole version.
std::string ReadState(const fs::path& dir, DiskState& state) {
    QByteArray list;
    if (!ReadWholeFile(QByteArray((dir / "Corvanel.pls").c_str()), list)) return "Corvanel.pls is missing";
    const qsizetype eol = list.indexOf("\r\n");
    const QByteArray first = eol < 0 ? QByteArray() : list.left(eol);
    bool ok = false;
    state.listRound = first.startsWith("/round/") ? first.mid(7).toInt(&ok) : 0;
    if (!ok) return "Corvanel.pls does not start with a round: " + first.left(40).toStdString();
    if (list != ExpectedList(state.listRound))
        return "Corvanel.pls is not the whole version of round " + std::to_string(state.listRound) + " (" +
               std::to_string(list.size()) + " bytes)";

    const TIniFile ini(QByteArray((dir / "Corvanel.ini").c_str()));
    for (size_t k = 0; k < kKeys; ++k) {
        const int value = ini.ReadInteger(kSettingsKeys[k].section, kSettingsKeys[k].key, INT_MIN);
        if (value == INT_MIN || value < 0 || value % 100 != int(k))
            return std::string("Corvanel.ini has no valid ") + kSettingsKeys[k].section + "/" + kSettingsKeys[k].key;
        state.keyRounds[k] = value / 100;
    }
    return {};
}

// Whether `now` can follow `before` after a writer that started at round
// `start` (rounds from `start` upward, list first, then the keys in order)
// was killed: an error text if not.
std::string CheckTransition(const DiskState& before, const DiskState& now, int start) {
    // Keys the killed writer has written hold its rounds; they form a prefix
    // of the last round it reached, the rest are at the round before.
    int last = -1;
    for (int r : now.keyRounds)
        if (r >= start) last = std::max(last, r);
    size_t prefix = 0;
    if (last >= 0)
        while (prefix < kKeys && now.keyRounds[prefix] == last) ++prefix;
    for (size_t k = 0; k < kKeys; ++k) {
        const int expected = k < prefix ? last : (last > start ? last - 1 : before.keyRounds[k]);
        if (last < 0 ? now.keyRounds[k] != before.keyRounds[k] : now.keyRounds[k] != expected)
            return "settings key " + std::to_string(k) + " holds round " + std::to_string(now.keyRounds[k]) +
                   ", expected " + std::to_string(last < 0 ? before.keyRounds[k] : expected);
    }
    // The list of a round is written before its keys.
    const bool listOk = last < 0 ? (now.listRound == before.listRound || now.listRound == start)
                                 : (now.listRound == last || (prefix == kKeys && now.listRound == last + 1));
    if (!listOk)
        return "Corvanel.pls holds round " + std::to_string(now.listRound) + " while the settings are at round " +
               std::to_string(last);
    return {};
}

class KillDuringWrite : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "crash_safety_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Starts the writer; returns its pid and the read end of its stdout.
    std::pair<pid_t, int> Spawn(int firstRound, bool once) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return {-1, -1};
        const std::string round = std::to_string(firstRound);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const char* argv[] = {SETTINGS_WRITER, dir_.c_str(), round.c_str(), once ? "once" : nullptr, nullptr};
            ::execv(SETTINGS_WRITER, const_cast<char**>(argv));
            ::_exit(127);
        }
        ::close(fds[1]);
        return {pid, fds[0]};
    }

    // Temporary files the writer left beside the targets; removed.
    int RemoveLeftovers() {
        int count = 0, ini = 0, pls = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name == "Corvanel.ini" || name == "Corvanel.pls") continue;
            // At most the one write cut short per file, under its own name.
            const bool temporary = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
            EXPECT_TRUE(temporary && (name.rfind("Corvanel.ini.", 0) == 0 || name.rfind("Corvanel.pls.", 0) == 0))
                << "unexpected file " << name;
            (name.rfind("Corvanel.ini.", 0) == 0 ? ini : pls) += 1;
            fs::remove(entry.path());
            ++count;
        }
        EXPECT_LE(ini, 1);
        EXPECT_LE(pls, 1);
        return count;
    }

    fs::path dir_;
};

TEST_F(KillDuringWrite, CheckerRejectsTornAndOutOfOrderFiles) {
    // The check below is only worth something if it sees these faults.
    auto [pid, out] = Spawn(7, true);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(out);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    DiskState seven;
    ASSERT_EQ(ReadState(dir_, seven), "");
    EXPECT_EQ(seven.listRound, 7);
    for (int r : seven.keyRounds) EXPECT_EQ(r, 7);

    const QByteArray pls = QByteArray((dir_ / "Corvanel.pls").c_str());
    const QByteArray ini = QByteArray((dir_ / "Corvanel.ini").c_str());
    QByteArray wholeList, wholeIni;
    ASSERT_TRUE(ReadWholeFile(pls, wholeList));
    ASSERT_TRUE(ReadWholeFile(ini, wholeIni));
    DiskState state;

    ASSERT_TRUE(ReplaceFileContent(pls, wholeList.left(wholeList.size() - 1)));
    EXPECT_NE(ReadState(dir_, state), "") << "a list cut by one byte";
    ASSERT_TRUE(ReplaceFileContent(pls, wholeList));
    ASSERT_TRUE(ReplaceFileContent(ini, wholeIni.left(wholeIni.lastIndexOf("VolM"))));
    EXPECT_NE(ReadState(dir_, state), "") << "settings without their last key";
    ASSERT_TRUE(ReplaceFileContent(ini, wholeIni));
    ASSERT_EQ(ReadState(dir_, state), "");

    // A writer starting at round 10 cannot leave a later key newer than an
    // earlier one, nor a list older than its settings.
    DiskState skipped = seven;
    skipped.keyRounds[3] = 10;
    skipped.listRound = 10;
    EXPECT_NE(CheckTransition(seven, skipped, 10), "");
    DiskState staleList = seven;
    staleList.keyRounds[0] = 10;
    EXPECT_NE(CheckTransition(seven, staleList, 10), "");
    DiskState fine = staleList;
    fine.listRound = 10;
    EXPECT_EQ(CheckTransition(seven, fine, 10), "");
}

TEST_F(KillDuringWrite, FilesAreAlwaysOneWholeVersion) {
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 25'000);

    {
        auto [pid, out] = Spawn(0, true);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(out);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed to write round 0";
    }
    DiskState state;
    ASSERT_EQ(ReadState(dir_, state), "");

    constexpr int kKills = 200;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    int kills = 0, midWrite = 0;
    for (; kills < kKills && std::chrono::steady_clock::now() < deadline; ++kills) {
        const int start = (kills + 1) * 10'000;
        auto [pid, out] = Spawn(start, false);
        ASSERT_GT(pid, 0);
        // Wait until the writer is running, then kill it a random moment later.
        pollfd pfd{out, POLLIN, 0};
        char byte = 0;
        const bool started = ::poll(&pfd, 1, 30'000) == 1 && ::read(out, &byte, 1) == 1;
        ::close(out);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(started) << "the writer did not start, kill " << kills + 1;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;

        DiskState now;
        const std::string torn = ReadState(dir_, now);
        ASSERT_EQ(torn, "") << "after kill " << kills + 1;
        const std::string order = CheckTransition(state, now, start);
        ASSERT_EQ(order, "") << "after kill " << kills + 1;
        state = now;
        midWrite += RemoveLeftovers() > 0 ? 1 : 0;
    }
    std::printf("%d kills, %d of them between a temporary file's creation and its rename\n", kills, midWrite);
    // Without kills inside a write the run above proves nothing.
    EXPECT_GT(midWrite, 0);
}

}  // namespace
