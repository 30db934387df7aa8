#pragma once
// The hidden receiver that turns a component library's wake-ups (the
// decoder's or the video's) into deliveries on the thread that created it. Every wake-up, the library's or
// its own, is one posted event, and every event delivers at most one
// message: the messages arrive one at a time between other events, and a
// handler that runs an event loop of its own (a modal box) keeps receiving
// the rest. The messages wait in the library's bounded ring, not here.
#include <QObject>
#include <functional>

class MessageReceiver : public QObject {
public:
    // Delivers the next message, if any, calling Wake() before the
    // message's handler whenever there was one.
    using Sink = std::function<void()>;

    explicit MessageReceiver(Sink sink);

    // Any thread; the library's wake-up function.
    static void Wakeup(void* receiver);
    void Wake();

    // The owner's thread, instead of delete, once the library sends no more
    // wake-ups: delivers nothing more, and frees the receiver now or, when
    // called from inside a delivery, once the outermost delivery returned.
    void Close();

protected:
    bool event(QEvent* event) override;

private:
    ~MessageReceiver() override = default;

    const Sink Deliver;
    // Owner's thread only.
    int Delivering = 0;
    bool Closed = false;
};
