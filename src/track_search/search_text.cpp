/*
 * Decides whether a track's text holds what the user typed, ignoring case and accents. The needle
 * is folded once when it is built, then tested against many UTF-8 texts. FoundIn first tries a
 * byte comparison that makes no string, and folds the text when bytes outside ASCII leave the
 * answer open. That slow path and the needle must fold alike, so both rest on SearchFold, by way
 * of a table for the lower code points.
 */
#include "track_search/search_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `needle` is folded already: lower-case ASCII.
bool AsciiContains(std::string_view haystack, std::string_view needle, bool* ascii) {
    *ascii = true;
    // A needle longer than the text can still match once folded, since one character may decompose
    // into several: the three bytes of "⑽" become the four of "(10)". The flag therefore has to be
    // right here too.
    if (needle.size() > haystack.size()) return (*ascii = IsAscii(haystack)), false;
    // The needle must not be empty, which FoundIn settles beforehand; `last` then stays below the
    // text's size and haystack[at] is in range.
    const size_t last = haystack.size() - needle.size();
    for (size_t at = 0; at <= last; ++at) {
        // A match that ends before this byte has already returned true. From here on a byte
        // comparison proves nothing, so the caller has to fold.
        if (static_cast<unsigned char>(haystack[at]) >= 0x80) return (*ascii = false), false;
        size_t i = 0;
        while (i < needle.size() && AsciiLower(haystack[at + i]) == needle[i]) ++i;
        if (i == needle.size()) return true;
    }
    *ascii = IsAscii(haystack.substr(last + 1));
    return false;
}

// Code points below this have their folded form looked up: every Latin,
// Greek and Cyrillic letter with its accents, which covers nearly every name.
constexpr char32_t kTabled = 0x3000;

const std::string& FoldedCodePoint(char32_t cp) {
    // Built on the first lookup, safely even if two threads arrive together, and kept until exit,
    // so the returned reference stays valid. `cp` must be below kTabled. A combining mark's entry
    // is empty.
    static const std::vector<std::string> table = [] {
        std::vector<std::string> made(kTabled);
        for (char32_t c = 0; c < kTabled; ++c) {
            const QByteArray folded = SearchFold(QString::fromUcs4(&c, 1)).toUtf8();
            made[c].assign(folded.constData(), static_cast<size_t>(folded.size()));
        }
        return made;
    }();
    return table[cp];
}

// The next code point of UTF-8 text; a byte that starts no valid sequence
// reads as the replacement character, as QString::fromUtf8 reads it.
char32_t NextCodePoint(std::string_view text, size_t* at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(*at);
    size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) return (++*at), lead;
    // 0xc0 and 0xc1 could start nothing but overlong forms, and leads above 0xf4 pass U+10FFFF, so
    // they keep length 0. For "ö", 0xc3 0xb6, the lead gives 3 and the loop makes (3 << 6) | 0x36
    // = 0xf6.
    if (lead >= 0xc2 && lead <= 0xdf) length = 2, cp = lead & 0x1fU;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3, cp = lead & 0x0fU;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4, cp = lead & 0x07U;
    // Bad input moves on by one byte, not by the length the lead announced, so a valid character
    // right behind a broken one is still read.
    if (length == 0 || *at + length > text.size()) return (++*at), 0xfffd;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(*at + i) & 0xc0U) != 0x80) return (++*at), 0xfffd;
        cp = (cp << 6U) | (byte(*at + i) & 0x3fU);
    }
    // Two-byte overlong forms were ruled out by the lead. 0xe0 0x80 0x80 passes the loop with cp 0
    // and is caught here.
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return (++*at), 0xfffd;
    *at += length;
    return cp;
}

// The folded text, one code point at a time, into a buffer the caller keeps.
void FoldUtf8(std::string_view text, std::string* out) {
    out->clear();
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            out->push_back(AsciiLower(text[at++]));
            continue;
        }
        const char32_t cp = NextCodePoint(text, &at);
        if (cp < kTabled) {
            out->append(FoldedCodePoint(cp));
        } else {
            const QByteArray folded = SearchFold(QString::fromUcs4(&cp, 1)).toUtf8();
            out->append(folded.constData(), static_cast<size_t>(folded.size()));
        }
    }
}

}  // namespace

QString SearchFold(QStringView text) {
    // Decomposing comes first because it splits "ö" into "o" and a separate mark, which the loop
    // can then drop.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        kept.append(c);
    }
    return kept.toCaseFolded();
}

SearchNeedle::SearchNeedle(QStringView typed) : folded_(SearchFold(typed).toUtf8()) {
    ascii_ = IsAscii(std::string_view(folded_.constData(), folded_.size()));
}

// An empty needle lies within each needle, so typing the first letter counts as narrowing.
bool SearchNeedle::WithinNeedle(const SearchNeedle& longer) const { return longer.folded_.contains(folded_); }

bool SearchNeedle::FoundIn(std::string_view utf8) const {
    if (folded_.isEmpty()) return true;
    const std::string_view needle(folded_.constData(), folded_.size());
    if (ascii_) {
        bool ascii = true;
        if (AsciiContains(utf8, needle, &ascii)) return true;
        // Folding a pure ASCII text does no more than lower its case, which the comparison already
        // did, so this miss is final.
        if (ascii) return false;
    } else if (IsAscii(utf8)) {
        // A folded ASCII text holds no letter outside ASCII.
        return false;
    }
    // Kept per thread so that its capacity is reused from row to row. "Björk" gets here for
    // "bjork": the byte scan stops at the "ö", and the folded copy matches.
    thread_local std::string folded;
    FoldUtf8(utf8, &folded);
    return folded.find(needle) != std::string::npos;
}

bool SearchNeedle::FoundInFolded(std::string_view folded) const {
    return folded_.isEmpty() ||
           folded.find(std::string_view(folded_.constData(), size_t(folded_.size()))) != std::string_view::npos;
}
