/*
 * Converts station text of unknown encoding to UTF-8 without control characters. The whole text is
 * validated first, and that one answer picks the path: copying sequence by sequence, or mapping
 * each byte through Windows-1252 and encoding it anew. A single bad sequence therefore sends all
 * of the text down the second path.
 */
#include "http/icy_text.h"

#include <cstdint>

namespace xa {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 if invalid.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length;
    uint32_t code;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only codes past
    // U+10FFFF, so neither is accepted.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is invalid and never
    // read past.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t length = Utf8SequenceLength(s, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

bool IsControl(uint32_t code) { return code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0); }

// Three bytes are the longest form written, enough for the caller's codes, which come from a
// single byte or a 16-bit table.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Windows-1252 characters at 0x80..0x9F; 0 where the code page has none.
constexpr uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::string IcyTextToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Validity is settled before the loop, so the length found there is never 0 and i always
    // advances.
    if (IsValidUtf8(bytes)) {
        for (size_t i = 0; i < bytes.size();) {
            const size_t length = Utf8SequenceLength(bytes, i);
            const auto lead = static_cast<uint8_t>(bytes[i]);
            // The only two-byte controls are U+0080..U+009F, lead byte 0xC2.
            const bool control = length == 1 ? IsControl(lead)
                                             : length == 2 && lead == 0xC2 && static_cast<uint8_t>(bytes[i + 1]) < 0xA0;
            if (!control) out.append(bytes.substr(i, length));
            i += length;
        }
        return out;
    }
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        // Byte 0x93 picks entry 19, 0x201C, a curly quote written as E2 80 9C; bytes from 0xA0 up
        // are their own code.
        const uint32_t code = byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
        // Zero stands both for a zero byte and for a gap in the table; either is dropped.
        if (code != 0 && !IsControl(code)) AppendUtf8(out, code);
    }
    return out;
}

}  // namespace xa
