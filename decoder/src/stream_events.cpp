/*
 * Wraps a network source's reports in notes and posts them to the notifier: progress as a code
 * with a readable text, properties as a list.
 */
#include "stream_events.h"

namespace xa {
namespace {

// A code without a case gives an empty string, never null, so the result can be assigned to a
// note's text unchecked.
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
    default: return "";
    }
}

}  // namespace

void StreamEvents::OnProgress(int code) {
    Note note;
    note.message.type = XA_MSG_PROGRESS;
    note.message.u.progress.source = 0;
    // The message carries the code as one byte, while the text is chosen from the full int.
    note.message.u.progress.code = static_cast<uint8_t>(code);
    note.message.u.progress.value = 0;
    note.text = ProgressText(code);
    notifier_.Post(std::move(note));
}

void StreamEvents::OnProperties(const Properties& properties) {
    Note note;
    note.message.type = XA_MSG_STREAM_PROPERTIES;
    note.properties = properties;
    notifier_.Post(std::move(note));
}

}  // namespace xa
