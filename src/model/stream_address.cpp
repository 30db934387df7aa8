/*
 * Recognises web stream addresses by their scheme.
 */
#include "model/stream_address.h"

bool IsStreamAddress(const QByteArray& name) {
    const QByteArray start = name.left(8).toLower();
    return start.startsWith("http://") || start.startsWith("https://");
}
