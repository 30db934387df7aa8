#include "engine/notifier.h"

#include <vector>

namespace xa {

Notifier::Notifier(xa_notify_fn fn, void* user) : fn_(fn), user_(user), thread_([this] { Run(); }) {}

Notifier::~Notifier() {
    {
        std::lock_guard lock(mu_);
        quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void Notifier::Post(Note note) {
    if (!fn_) return;
    {
        std::lock_guard lock(mu_);
        queue_.push_back(std::move(note));
    }
    cv_.notify_one();
}

void Notifier::PostState(xa_message_type type, int32_t state) {
    Note note;
    note.message.type = type;
    note.message.u.state = state;
    Post(std::move(note));
}

void Notifier::PostText(xa_message_type type, std::string text) {
    Note note;
    note.message.type = type;
    note.text = std::move(text);
    Post(std::move(note));
}

void Notifier::Run() {
    for (;;) {
        Note note;
        {
            std::unique_lock lock(mu_);
            cv_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            if (quit_) return;
            note = std::move(queue_.front());
            queue_.pop_front();
        }
        Deliver(note);
    }
}

void Notifier::Deliver(Note& note) {
    xa_message& m = note.message;
    std::vector<xa_property> items;
    switch (m.type) {
    case XA_MSG_OUTPUT_ERROR: m.u.text = note.text.c_str(); break;
    case XA_MSG_PROGRESS: m.u.progress.text = note.text.c_str(); break;
    case XA_MSG_CODEC_EQUALIZER: m.u.equalizer = note.equalizer ? &*note.equalizer : nullptr; break;
    case XA_MSG_STREAM_PROPERTIES:
        items.reserve(note.properties.size());
        for (const auto& [name, value] : note.properties)
            items.push_back(xa_property{name.c_str(), XA_PROPERTY_TEXT, value.c_str()});
        m.u.properties.count = static_cast<uint32_t>(items.size());
        m.u.properties.items = items.data();
        break;
    default: break;
    }
    fn_(user_, &m);
}

}  // namespace xa
