#include "xaudio_notification.h"

#include <cstring>
#include <type_traits>

namespace {

QByteArray Text(const char* text) { return text ? QByteArray(text) : QByteArray(""); }

}  // namespace

bool XaudioNotification::Known(const xa_message& message) {
    // A C library may send any int here, and a value outside the enum's
    // range may not be read as the C++ enum: read the raw integer.
    std::underlying_type_t<xa_message_type> type;
    std::memcpy(&type, &message.type, sizeof type);
    return type >= XA_MSG_INPUT_STATE && type <= XA_MSG_NEXT_INPUT;
}

XaudioNotification::XaudioNotification(const xa_message& message) : Copy(message) {
    switch (message.type) {
        case XA_MSG_STREAM_PROPERTIES: {
            const uint32_t count = message.u.properties.items ? message.u.properties.count : 0;
            // A QByteArray keeps its data in place when the vector grows, so
            // the pointers taken below stay valid.
            for (uint32_t i = 0; i < count; ++i) {
                const xa_property& item = message.u.properties.items[i];
                xa_property copy{nullptr, item.type, nullptr};
                Texts.push_back(Text(item.name));
                copy.name = Texts.back().constData();
                // The value of any other type is not a text and is not read.
                if (item.type == XA_PROPERTY_TEXT) {
                    Texts.push_back(Text(item.text));
                    copy.text = Texts.back().constData();
                }
                Properties.push_back(copy);
            }
            Copy.u.properties.count = count;
            Copy.u.properties.items = Properties.data();
            break;
        }
        case XA_MSG_PROGRESS:
            Texts.push_back(Text(message.u.progress.text));
            Copy.u.progress.text = Texts.back().constData();
            break;
        case XA_MSG_OUTPUT_ERROR:
            Texts.push_back(Text(message.u.text));
            Copy.u.text = Texts.back().constData();
            break;
        case XA_MSG_CODEC_EQUALIZER:
            if (message.u.equalizer) {
                Equalizer = *message.u.equalizer;
                Copy.u.equalizer = &Equalizer;
            }
            break;
        default:
            break;
    }
}
