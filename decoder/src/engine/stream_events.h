#pragma once
// Turns a network source's reports into messages for the host. The
// station's properties and the tags found in the stream's own bytes go out
// as one set, so that neither replaces the other in the host's list.
#include <mutex>

#include "engine/byte_source.h"
#include "engine/notifier.h"

namespace xa {

class StreamEvents : public SourceListener {
public:
    explicit StreamEvents(Notifier& notifier) : notifier_(notifier) {}
    void OnProgress(int code) override;
    void OnProperties(const Properties& properties) override;
    void OnConnection(int state, const std::string& reason) override;

    // The tags the demuxer found in the live input's bytes: every set from
    // now on carries them.
    void SetStreamTags(const Properties& tags);
    // Sends the current set, when there is one.
    void PostProperties();
    // Forgets both parts, before the next input opens.
    void Clear();

private:
    // With mu_ held, so that sets from the two threads go out in the order
    // their parts changed.
    void PostMerged();

    Notifier& notifier_;
    std::mutex mu_;
    Properties station_;  // the source's whole current set
    Properties tags_;
};

}  // namespace xa
