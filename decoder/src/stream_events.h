#pragma once
// Turns a network source's reports into messages for the host.
#include "byte_source.h"
#include "notifier.h"

namespace xa {

class StreamEvents : public SourceListener {
public:
    explicit StreamEvents(Notifier& notifier) : notifier_(notifier) {}
    void OnProgress(int code) override;
    void OnProperties(const Properties& properties) override;

private:
    Notifier& notifier_;
};

}  // namespace xa
