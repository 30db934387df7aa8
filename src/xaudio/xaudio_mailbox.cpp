#include "xaudio_mailbox.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

QEvent::Type WakeType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace

XaudioMailbox::XaudioMailbox(Sink sink) : Deliver(std::move(sink)) {}

void XaudioMailbox::Post(std::unique_ptr<XaudioNotification> notification) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        Queue.push_back(std::move(notification));
        wake = !WakePosted;
        WakePosted = true;
    }
    if (wake) Wake();
}

void XaudioMailbox::Wake() { QCoreApplication::postEvent(this, new QEvent(WakeType())); }

void XaudioMailbox::Close() {
    Closed = true;
    {
        // A wake-up still posted finds nothing to deliver.
        std::lock_guard<std::mutex> guard(Lock);
        Queue.clear();
    }
    if (Delivering == 0) delete this;
}

bool XaudioMailbox::event(QEvent* event) {
    if (event->type() != WakeType()) return QObject::event(event);
    std::unique_ptr<XaudioNotification> next;
    bool more = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (!Queue.empty()) {
            next = std::move(Queue.front());
            Queue.pop_front();
        }
        more = !Queue.empty();
        WakePosted = more;
    }
    if (!next) return true;
    // Posted before the handler runs: an event loop run by the handler
    // delivers pending events only once a new post wakes it.
    if (more) Wake();
    ++Delivering;
    Deliver(*next);
    --Delivering;
    // The mailbox was closed during the delivery; no frame of it is left on
    // the stack once this one returns.
    if (Closed && Delivering == 0) deleteLater();
    return true;
}
