/*
 * Answers the host's calls without decoding: a command on a live player becomes one log line, and
 * messages come only from tests. One shared state holds the log, the version to report, the start
 * refusal and the live players. An injected message is copied into the newest player's ring,
 * property lists into a queue beside it, and xa_next_message joins the two again for the host.
 * Where both are needed, the delivery lock is taken before the state lock.
 */
#include "fake_xaudio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/notifier.h"

// A property list as injected, of any property type; the library's own
// notes carry text properties only.
struct PropertyList {
    // Parallel with types: index i in all three describes one property. A property that is not
    // text keeps an empty string here.
    std::vector<std::string> names, texts;
    std::vector<uint32_t> types;
    // Holds raw pointers into names and texts, so those must not change while the host may still
    // read the items.
    std::vector<xa_property> items;  // filled when read, into the above
};

// The messages go through the library's own ring, so that the host meets
// the same merging and the same order as with the real library. Property
// lists, which are never merged, wait beside it in the same order.
struct xa_player {
    xa_player(xa_wakeup_fn wakeup, void* user) : messages(wakeup, user) {}
    xa::Notifier messages;
    // Guards lists alone, between the injecting thread and the host's reading thread.
    std::mutex listsLock;
    std::deque<PropertyList> lists;
    // The host's reading thread only: the message last handed out.
    xa_message current{};
    // Replaced only when the next property message is read, so it owns the strings behind the
    // pointers the host was given.
    PropertyList currentList;
};

namespace {

struct State {
    std::mutex lock;  // guards everything below but the delivery
    std::string log;
    std::string taken;
    int major = XA_API_VERSION_MAJOR;
    int minor = XA_API_VERSION_MINOR;
    bool refuseStart = false;
    std::vector<xa_player*> players;  // oldest first

    // Held while an injection runs, so that xa_player_delete waits for
    // every one in flight: no wake-up may follow the delete.
    std::recursive_mutex delivery;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// ready.
State& S() {
    static State state;
    return state;
}

// A type outside the enum is injected too, and may not be read as one.
std::underlying_type_t<xa_message_type> TypeOf(const xa_message& message) {
    std::underlying_type_t<xa_message_type> type;
    std::memcpy(&type, &message.type, sizeof type);
    return type;
}

// The message with everything it points to copied into the note.
xa::PendingMessage Copy(const xa_message& message) {
    xa::PendingMessage note;
    note.message = message;
    // A std::string may not be built from a null pointer, so a missing text becomes an empty one.
    const auto text = [](const char* t) { return std::string(t ? t : ""); };
    switch (TypeOf(message)) {
    case XA_MSG_OUTPUT_ERROR:
    case XA_MSG_INPUT_ERROR: note.text = text(message.u.text); break;
    case XA_MSG_PROGRESS: note.text = text(message.u.progress.text); break;
    case XA_MSG_CODEC_EQUALIZER:
        if (message.u.equalizer) note.equalizer = *message.u.equalizer;
        break;
    // A property message still carries the injector's items pointer here; xa_next_message
    // overwrites it with the queued copy before the host sees it.
    default: break;
    }
    return note;
}

// Takes the state lock, which is not recursive. Code that already holds it, such as xa_player_new,
// appends to the log directly instead.
void Log(const std::string& line) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().log += line;
    S().log += '\n';
}

// Compares the address without following it, so a handle already deleted can be asked about.
bool Known(xa_player* player) {
    std::lock_guard<std::mutex> guard(S().lock);
    const auto& p = S().players;
    return player && std::find(p.begin(), p.end(), player) != p.end();
}

// A command is answered only for a live handle, as the real library does.
int Command(xa_player* player, const std::string& line) {
    if (!Known(player)) return XA_ERR_INVALID;
    Log(line);
    return XA_OK;
}

}  // namespace

extern "C" {

void xa_get_api_version(int* major, int* minor) {
    std::lock_guard<std::mutex> guard(S().lock);
    if (major) *major = S().major;
    if (minor) *minor = S().minor;
}

const char* xa_error_string(int result) { return result == XA_OK ? "success" : "fake error"; }

int xa_player_new(xa_player** out, const xa_player_options* options, xa_wakeup_fn wakeup, void* user) {
    if (!out || !wakeup) return XA_ERR_INVALID;
    std::string line = "player_new ";
    if (!options) {
        line += "default";
    } else {
        line += "output=" + std::to_string(options->output) + " capture=";
        line += options->capture_path ? options->capture_path : "none";
    }
    std::lock_guard<std::mutex> guard(S().lock);
    // On refusal *out keeps its old value and nothing is logged.
    if (S().refuseStart) return XA_ERR_START;
    *out = new xa_player(wakeup, user);
    // Appending keeps the newest player last, where fake_xa_inject looks for its target.
    S().players.push_back(*out);
    S().log += line + '\n';
    return XA_OK;
}

void xa_player_delete(xa_player* player) {
    // Taken before the state lock, as in fake_xa_inject; the opposite order could deadlock with an
    // injection.
    std::lock_guard<std::recursive_mutex> delivering(S().delivery);
    std::lock_guard<std::mutex> guard(S().lock);
    auto& p = S().players;
    const auto it = std::find(p.begin(), p.end(), player);
    // A null, unknown or already deleted handle is ignored and leaves no log line.
    if (it == p.end()) return;
    p.erase(it);
    player->messages.Close();
    delete player;
    S().log += "player_delete\n";
}

// Works on a copy of the ring's message, so the property pointers can be replaced. The result
// points into the player: the next message read overwrites it, and deleting the player ends it.
const xa_message* xa_next_message(xa_player* player) {
    if (!Known(player)) return nullptr;
    const xa_message* next = player->messages.Next();
    if (!next) return nullptr;
    player->current = *next;
    if (TypeOf(*next) == XA_MSG_STREAM_PROPERTIES) {
        {
            std::lock_guard<std::mutex> guard(player->listsLock);
            // The queue cannot be empty here: the injection queued this list before posting its
            // message, and both keep the same order.
            player->currentList = std::move(player->lists.front());
            player->lists.pop_front();
        }
        PropertyList& list = player->currentList;
        list.items.clear();
        for (size_t i = 0; i < list.names.size(); ++i) {
            const bool text = list.types[i] == XA_PROPERTY_TEXT;
            // Only a text property gets a text pointer; other types get null, not the empty string
            // stored for them.
            list.items.push_back({list.names[i].c_str(), list.types[i], text ? list.texts[i].c_str() : nullptr});
        }
        player->current.u.properties.count = static_cast<uint32_t>(list.items.size());
        // Taken after the loop, since adding items may move the vector's storage.
        player->current.u.properties.items = list.items.data();
    }
    return &player->current;
}

int xa_input_open(xa_player* player, const char* name) {
    if (!name) return XA_ERR_INVALID;
    return Command(player, std::string("input_open ") + name);
}

int xa_input_open_range(xa_player* player, const char* name, int64_t start, int64_t end, uint32_t per_second) {
    if (!name) return XA_ERR_INVALID;
    // The name goes last, so spaces in it cannot be mistaken for separators: "/m/a b.mp3" from 0
    // to 750 at 75 gives "input_open_range 0 750 75 /m/a b.mp3".
    return Command(player, "input_open_range " + std::to_string(start) + " " + std::to_string(end) + " " +
                               std::to_string(per_second) + " " + name);
}

int xa_input_seek(xa_player* player, uint32_t offset, uint32_t range) {
    return Command(player, "input_seek " + std::to_string(offset) + " " + std::to_string(range));
}

int xa_play(xa_player* player) { return Command(player, "play"); }
int xa_pause(xa_player* player) { return Command(player, "pause"); }
int xa_stop(xa_player* player) { return Command(player, "stop"); }

int xa_set_output_volume(xa_player* player, int balance, int pcm, int master) {
    return Command(player, "set_output_volume " + std::to_string(balance) + " " + std::to_string(pcm) + " " +
                               std::to_string(master));
}

int xa_output_mute(xa_player* player) { return Command(player, "output_mute"); }
int xa_output_unmute(xa_player* player) { return Command(player, "output_unmute"); }

int xa_set_codec_equalizer(xa_player* player, const xa_equalizer* equalizer) {
    if (!equalizer) return Command(player, "set_codec_equalizer off");
    std::string line = "set_codec_equalizer";
    // to_string widens the int8_t to int, so -12 is logged as "-12" and not as a character.
    for (int8_t v : equalizer->left) line += " " + std::to_string(v);
    for (int8_t v : equalizer->right) line += " " + std::to_string(v);
    return Command(player, line);
}

int xa_get_codec_equalizer(xa_player* player) { return Command(player, "get_codec_equalizer"); }

int xa_set_continuous_play(xa_player* player, int on) {
    return Command(player, "set_continuous_play " + std::to_string(on));
}

int xa_set_replay_gain(xa_player* player, int mode, double preamp_db, double untagged_db) {
    char line[96];
    // Gains are rounded to two decimals: mode 1 with -6 and 0 gives "set_replay_gain 1 -6.00
    // 0.00". A longer result is cut to fit the buffer.
    snprintf(line, sizeof line, "set_replay_gain %d %.2f %.2f", mode, preamp_db, untagged_db);
    return Command(player, line);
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

int fake_xa_inject(const xa_message* message) {
    if (!message) return XA_ERR_INVALID;
    std::lock_guard<std::recursive_mutex> delivering(S().delivery);
    xa_player* target = nullptr;
    {
        // Released before the message is posted, because the wake-up function may call entry
        // points that take this lock.
        std::lock_guard<std::mutex> guard(S().lock);
        if (S().players.empty()) return XA_ERR_INVALID;
        target = S().players.back();
    }
    // Injections run one at a time (the delivery lock): the lists queue in
    // the order of their messages.
    if (TypeOf(*message) == XA_MSG_STREAM_PROPERTIES) {
        PropertyList list;
        // With null items the list stays empty, whatever the count says.
        for (uint32_t i = 0; message->u.properties.items && i < message->u.properties.count; ++i) {
            const xa_property& p = message->u.properties.items[i];
            list.names.emplace_back(p.name ? p.name : "");
            list.texts.emplace_back(p.type == XA_PROPERTY_TEXT && p.text ? p.text : "");
            list.types.push_back(p.type);
        }
        std::lock_guard<std::mutex> guard(target->listsLock);
        // Must come before Post: the host may read the message as soon as it is in the ring, and
        // expects its list to be waiting.
        target->lists.push_back(std::move(list));
    }
    // May wait for room in a full ring. Only the delivery lock is held by now, which
    // xa_next_message does not take, so the host can go on reading.
    target->messages.Post(Copy(*message));
    return XA_OK;
}

int fake_xa_inject_from_thread(const xa_message* messages, int count) {
    if (!messages || count < 0) return XA_ERR_INVALID;
    int result = XA_OK;
    std::thread helper([&] {
        // Stops at the first message refused. The join below makes the result visible to the
        // caller.
        for (int i = 0; i < count && result == XA_OK; ++i) result = fake_xa_inject(&messages[i]);
    });
    helper.join();
    return result;
}

const char* fake_xa_take_log(void) {
    std::lock_guard<std::mutex> guard(S().lock);
    // The swap leaves the previously taken text in the log, hence the clear: with "play" logged
    // and "stop" taken before, "play" is returned and "stop" dropped.
    S().taken.swap(S().log);
    S().log.clear();
    return S().taken.c_str();
}

}  // extern "C"
