#include "terminal_text/terminal_text.h"

namespace {

void AppendEscape(QByteArray& out, unsigned char b) {
    static const char kHex[] = "0123456789abcdef";
    switch (b) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\\': out += "\\\\"; return;
    default: break;
    }
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
}

// The length of the well-formed UTF-8 sequence at `i` (no overlong forms,
// no surrogates, nothing past U+10FFFF), 0 where there is none.
qsizetype Utf8Length(const QByteArray& s, qsizetype i) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    qsizetype n = 0;
    // The range the second byte must be in narrows after E0, ED, F0 and F4.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size() || at(i + 1) < low || at(i + 1) > high) return 0;
    for (qsizetype k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

QByteArray TerminalText(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += char(b);
            ++i;
        } else if (const qsizetype n = b >= 0x80 ? Utf8Length(text, i) : 0; n > 0) {
            // C1 controls (U+0080 to U+009F) act on terminals as ESC does.
            if (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
                AppendEscape(out, b);
                AppendEscape(out, static_cast<unsigned char>(text[i + 1]));
            } else {
                out += text.mid(i, n);
            }
            i += n;
        } else {
            AppendEscape(out, b);
            ++i;
        }
    }
    return out;
}
