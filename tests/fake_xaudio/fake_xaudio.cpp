#include "fake_xaudio.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct xa_player {
    xa_notify_fn notify;
    void *user;
};

namespace {

struct State {
    std::mutex lock;  // guards everything below but the delivery
    std::string log;
    std::string taken;
    int major = XA_API_VERSION_MAJOR;
    int minor = XA_API_VERSION_MINOR;
    bool refuseStart = false;
    std::vector<xa_player *> players;  // oldest first

    // Held while a callback runs, so that xa_player_delete waits for every
    // injection in flight: no callback may follow the delete.
    std::recursive_mutex delivery;
};

State &S() {
    static State state;
    return state;
}

void Log(const std::string &line) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().log += line;
    S().log += '\n';
}

bool Known(xa_player *player) {
    std::lock_guard<std::mutex> guard(S().lock);
    const auto &p = S().players;
    return player && std::find(p.begin(), p.end(), player) != p.end();
}

// A command is answered only for a live handle, as the real library does.
int Command(xa_player *player, const std::string &line) {
    if (!Known(player)) return XA_ERR_INVALID;
    Log(line);
    return XA_OK;
}

}  // namespace

extern "C" {

void xa_get_api_version(int *major, int *minor) {
    std::lock_guard<std::mutex> guard(S().lock);
    if (major) *major = S().major;
    if (minor) *minor = S().minor;
}

int xa_player_new(xa_player **out, const xa_player_options *options, xa_notify_fn notify, void *user) {
    if (!out || !notify) return XA_ERR_INVALID;
    std::string line = "player_new ";
    if (!options) {
        line += "default";
    } else {
        line += "output=" + std::to_string(options->output) + " capture=";
        line += options->capture_path ? options->capture_path : "none";
    }
    std::lock_guard<std::mutex> guard(S().lock);
    if (S().refuseStart) return XA_ERR_START;
    *out = new xa_player{notify, user};
    S().players.push_back(*out);
    S().log += line + '\n';
    return XA_OK;
}

void xa_player_delete(xa_player *player) {
    std::lock_guard<std::recursive_mutex> delivering(S().delivery);
    std::lock_guard<std::mutex> guard(S().lock);
    auto &p = S().players;
    const auto it = std::find(p.begin(), p.end(), player);
    if (it == p.end()) return;
    p.erase(it);
    delete player;
    S().log += "player_delete\n";
}

int xa_input_open(xa_player *player, const char *name) {
    if (!name) return XA_ERR_INVALID;
    return Command(player, std::string("input_open ") + name);
}

int xa_input_seek(xa_player *player, uint32_t offset, uint32_t range) {
    return Command(player, "input_seek " + std::to_string(offset) + " " + std::to_string(range));
}

int xa_play(xa_player *player) { return Command(player, "play"); }
int xa_pause(xa_player *player) { return Command(player, "pause"); }
int xa_stop(xa_player *player) { return Command(player, "stop"); }

int xa_set_output_volume(xa_player *player, int balance, int pcm, int master) {
    return Command(player, "set_output_volume " + std::to_string(balance) + " " + std::to_string(pcm) + " " +
                               std::to_string(master));
}

int xa_output_mute(xa_player *player) { return Command(player, "output_mute"); }
int xa_output_unmute(xa_player *player) { return Command(player, "output_unmute"); }

int xa_set_codec_equalizer(xa_player *player, const xa_equalizer *equalizer) {
    if (!equalizer) return Command(player, "set_codec_equalizer off");
    std::string line = "set_codec_equalizer";
    for (int8_t v : equalizer->left) line += " " + std::to_string(v);
    for (int8_t v : equalizer->right) line += " " + std::to_string(v);
    return Command(player, line);
}

int xa_get_codec_equalizer(xa_player *player) { return Command(player, "get_codec_equalizer"); }

int xa_set_continuous_play(xa_player *player, int on) {
    return Command(player, "set_continuous_play " + std::to_string(on));
}

void fake_xa_reset(void) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().log.clear();
    S().taken.clear();
    S().major = XA_API_VERSION_MAJOR;
    S().minor = XA_API_VERSION_MINOR;
    S().refuseStart = false;
}

void fake_xa_set_version(int major, int minor) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().major = major;
    S().minor = minor;
}

void fake_xa_set_refuse_start(int refuse) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().refuseStart = refuse != 0;
}

int fake_xa_player_count(void) {
    std::lock_guard<std::mutex> guard(S().lock);
    return static_cast<int>(S().players.size());
}

int fake_xa_inject(const xa_message *message) {
    if (!message) return XA_ERR_INVALID;
    std::lock_guard<std::recursive_mutex> delivering(S().delivery);
    xa_player target{};
    {
        std::lock_guard<std::mutex> guard(S().lock);
        if (S().players.empty()) return XA_ERR_INVALID;
        target = *S().players.back();
    }
    target.notify(target.user, message);
    return XA_OK;
}

int fake_xa_inject_from_thread(const xa_message *messages, int count) {
    if (!messages || count < 0) return XA_ERR_INVALID;
    int result = XA_OK;
    std::thread helper([&] {
        for (int i = 0; i < count && result == XA_OK; ++i) result = fake_xa_inject(&messages[i]);
    });
    helper.join();
    return result;
}

const char *fake_xa_take_log(void) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().taken.swap(S().log);
    S().log.clear();
    return S().taken.c_str();
}

}  // extern "C"
