#pragma once
// The hidden receiver that carries decoder messages from the library's
// threads to the thread that created it. Messages queue here in the
// decoder's order; every posted wake-up delivers one of them, so they
// arrive one at a time between other events, and a handler that runs an
// event loop of its own (a modal box) keeps receiving the rest.
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "xaudio_notification.h"

class XaudioMailbox : public QObject {
public:
    using Sink = std::function<void(const XaudioNotification&)>;

    explicit XaudioMailbox(Sink sink);

    // Any thread.
    void Post(std::unique_ptr<XaudioNotification> notification);

    // The owner's thread, instead of delete: drops what is pending, delivers
    // nothing more, and frees the mailbox now or, when called from inside a
    // delivery, once the outermost delivery has returned.
    void Close();

protected:
    bool event(QEvent* event) override;

private:
    ~XaudioMailbox() override = default;
    void Wake();

    const Sink Deliver;
    std::mutex Lock;  // guards Queue and WakePosted
    std::deque<std::unique_ptr<XaudioNotification>> Queue;
    bool WakePosted = false;
    // Owner's thread only.
    int Delivering = 0;
    bool Closed = false;
};
