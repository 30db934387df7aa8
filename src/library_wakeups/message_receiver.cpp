#include "library_wakeups/message_receiver.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

QEvent::Type WakeType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace

MessageReceiver::MessageReceiver(Sink sink) : Deliver(std::move(sink)) {}

void MessageReceiver::Wakeup(void* receiver) { static_cast<MessageReceiver*>(receiver)->Wake(); }

void MessageReceiver::Wake() { QCoreApplication::postEvent(this, new QEvent(WakeType())); }

void MessageReceiver::Close() {
    Closed = true;
    if (Delivering == 0) delete this;
}

bool MessageReceiver::event(QEvent* event) {
    if (event->type() != WakeType()) return QObject::event(event);
    // A wake-up still posted when the library was closed finds nothing.
    if (Closed) return true;
    ++Delivering;
    Deliver();
    --Delivering;
    // Closed during the delivery; no frame of it is left on the stack once
    // this one returns.
    if (Closed && Delivering == 0) deleteLater();
    return true;
}
