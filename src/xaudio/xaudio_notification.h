#pragma once
// One decoder message, copied deeply on the library's thread so that it can
// be handed to the main thread. The pointers inside the library's message
// are valid only during its callback; the copy owns everything.
#include <QByteArray>
#include <vector>

#include "xaudio.h"

class XaudioNotification {
public:
    // Whether the component knows this message type; others are not copied.
    static bool Known(const xa_message& message);

    explicit XaudioNotification(const xa_message& message);
    XaudioNotification(const XaudioNotification&) = delete;
    XaudioNotification& operator=(const XaudioNotification&) = delete;

    // The message with every pointer into this object's own storage. Text
    // pointers are never null; the values of non-text properties are.
    const xa_message& Message() const { return Copy; }

private:
    xa_message Copy;
    std::vector<QByteArray> Texts;
    std::vector<xa_property> Properties;
    xa_equalizer Equalizer{};
};
