/*
 * Packs a source's reports into messages and posts them to the notifier. Progress and connection
 * reports go straight through, while properties are kept in two parts, the station's and the
 * stream's tags, and merged afresh for each post. mu_ guards both parts and stays held during that
 * post. SetStreamTags only stores its set, so PostProperties has to follow if the tags are to go
 * out before the station's next report.
 */
#include "engine/stream_events.h"

#include <strings.h>

#include <algorithm>

namespace xa {
namespace {

const char* ProgressText(int code) {
    switch (code) {
    case XA_PROGRESS_CONNECTING: return "connecting";
    case XA_PROGRESS_CONNECTED: return "connected";
    case XA_PROGRESS_REQUEST_SENT: return "request sent";
    case XA_PROGRESS_UNDERFLOW: return "buffer underflow";
    case XA_PROGRESS_RECOVERED: return "buffer recovered";
    case XA_PROGRESS_PREBUFFERED: return "prebuffered";
    case XA_PROGRESS_BUFFER_FULL: return "buffer full";
    case XA_PROGRESS_END_OF_STREAM: return "end of stream";
    // A code not listed here is still posted, with an empty text.
    default: return "";
    }
}

// The station's set first; a tag whose name the station already uses, in
// any letter case ("title" beside the station's "Title"), is left out.
Properties Merge(const Properties& station, const Properties& tags) {
    Properties merged = station;
    for (const auto& tag : tags) {
        // The search covers merged as it grows, so of tags that repeat a name among themselves
        // only the first is kept. Repeats within the station's own set all stay.
        const bool taken = std::any_of(merged.begin(), merged.end(), [&](const auto& p) {
            return strcasecmp(p.first.c_str(), tag.first.c_str()) == 0;
        });
        if (!taken) merged.push_back(tag);
    }
    return merged;
}

}  // namespace

void StreamEvents::OnProgress(int code) {
    PendingMessage note;
    note.message.type = XA_MSG_PROGRESS;
    note.message.u.progress.source = 0;
    note.message.u.progress.code = static_cast<uint8_t>(code);
    note.message.u.progress.value = 0;
    note.text = ProgressText(code);
    notifier_.Post(std::move(note));
}

void StreamEvents::OnConnection(int state, const std::string& reason) {
    PendingMessage note;
    note.message.type = XA_MSG_CONNECTION;
    note.message.u.connection.state = state;
    note.text = reason;
    notifier_.Post(std::move(note));
}

void StreamEvents::OnProperties(const Properties& properties) {
    std::lock_guard lock(mu_);
    station_ = properties;
    // Posts even if both parts are empty, unlike PostProperties, so a station set that became
    // empty is reported too.
    PostMerged();
}

void StreamEvents::SetStreamTags(const Properties& tags) {
    std::lock_guard lock(mu_);
    tags_ = tags;
}

void StreamEvents::PostProperties() {
    std::lock_guard lock(mu_);
    if (!station_.empty() || !tags_.empty()) PostMerged();
}

void StreamEvents::Clear() {
    std::lock_guard lock(mu_);
    // Nothing is posted here; without this the next input's first set would still carry the old
    // tags.
    station_.clear();
    tags_.clear();
}

void StreamEvents::PostMerged() {
    PendingMessage note;
    note.message.type = XA_MSG_STREAM_PROPERTIES;
    note.properties = Merge(station_, tags_);
    notifier_.Post(std::move(note));
}

}  // namespace xa
