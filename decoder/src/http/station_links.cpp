/*
 * Tells a stream from a station list or an HLS playlist, and takes the addresses out of a list.
 * LinkKindOf trusts signatures in the first bytes before the content type, and StationListEntries
 * tests the text for the same PLS and XSPF signatures to pick a reader, with M3U as the fallback.
 * Both go through Body first, so a byte order mark or leading blanks hide no signature. Nothing is
 * kept between calls.
 */
#include "http/station_links.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace xa {
namespace {

// The result points into the same storage as text, so it lives only as long as that does.
std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The size test comes first because a view has no terminating zero to stop strncasecmp at its end.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// Without a UTF-8 byte order mark and leading blank lines.
std::string_view Body(std::string_view text) {
    // The mark has to go before trimming: its bytes are not blanks and would shield the blank
    // lines behind it.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return TrimBlanks(text);
}

// Passes each line trimmed, which also removes the carriage return of CRLF files. Blank lines are
// passed too, so f must cope with empty ones.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        f(TrimBlanks(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// The five entities XML defines, and numeric ones in the ASCII range:
// addresses need no more.
std::string XmlText(std::string_view text) {
    // Decodes in one pass and never rereads its output: &amp;lt; becomes &lt; and not a bare angle
    // bracket.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const size_t semi = text.find(';', i);
        // With no semicolon left there can be no further entity, so the rest is copied as it
        // stands.
        if (semi == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        const std::string_view name = text.substr(i + 1, semi - i - 1);
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            // Both &#38; and &#x26; give 38, an ampersand. The digits are copied into a string
            // because strtol needs a terminating zero.
            const long code = name[1] == 'x' ? strtol(std::string(name.substr(2)).c_str(), nullptr, 16)
                                             : strtol(std::string(name.substr(1)).c_str(), nullptr, 10);
            // Control characters and codes outside ASCII vanish from the result, while an unknown
            // named entity below is kept as written.
            if (code > 31 && code < 127) out += static_cast<char>(code);
        } else {
            out += text.substr(i, semi - i + 1);
        }
        // Lands on the semicolon; the loop's own increment then steps past it.
        i = semi;
    }
    return std::string(TrimBlanks(out));
}

std::vector<std::string> PlsEntries(std::string_view text) {
    // FileN= lines, ordered by N; a list that numbers its entries out of
    // order is read in its numbers' order, as players do.
    std::vector<std::pair<long, std::string>> numbered;
    ForEachLine(text, [&](std::string_view line) {
        if (!StartsWithNoCase(line, "file")) return;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        char* end = nullptr;
        const std::string number(line.substr(4, equals - 4));
        const long n = strtol(number.c_str(), &end, 10);
        // The whole of N must be a number, so File1x= is skipped. The empty test is needed because
        // strtol on an empty string also stops at the terminating zero.
        if (number.empty() || *end != '\0') return;
        const std::string_view value = TrimBlanks(line.substr(equals + 1));
        if (!value.empty()) numbered.emplace_back(n, std::string(value));
    });
    // Stable, so entries sharing a number stay in the order they were written.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> entries;
    entries.reserve(numbered.size());
    for (auto& [n, value] : numbered) entries.push_back(std::move(value));
    return entries;
}

std::vector<std::string> M3uEntries(std::string_view text) {
    std::vector<std::string> entries;
    ForEachLine(text, [&](std::string_view line) {
        // Lines starting with # are directives or comments, not addresses.
        if (!line.empty() && line.front() != '#') entries.emplace_back(line);
    });
    return entries;
}

std::vector<std::string> XspfEntries(std::string_view text) {
    std::vector<std::string> entries;
    size_t at = 0;
    // The tag is matched without its closing bracket so that one with attributes is found too. An
    // element cut off by the end of the text ends the loop, and the entries before it are kept.
    while ((at = text.find("<location", at)) != std::string_view::npos) {
        const size_t open_end = text.find('>', at);
        if (open_end == std::string_view::npos) break;
        const size_t close = text.find("</location>", open_end);
        if (close == std::string_view::npos) break;
        std::string value = XmlText(text.substr(open_end + 1, close - open_end - 1));
        if (!value.empty()) entries.push_back(std::move(value));
        // Resuming at the closing tag is enough: its slash keeps it from matching the opening one.
        at = close;
    }
    return entries;
}

bool LooksLikeXspf(std::string_view body) {
    // An XML declaration alone proves little, as other XML documents start with it too, so the
    // playlist tag must also appear.
    return (StartsWithNoCase(body, "<?xml") || StartsWithNoCase(body, "<playlist")) &&
           body.find("<playlist") != std::string_view::npos;
}

}  // namespace

std::string MediaTypeOf(std::string_view content_type) {
    std::string type(TrimBlanks(content_type.substr(0, content_type.find(';'))));
    // Lowers ASCII letters only, so the result does not depend on the process locale.
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return type;
}

LinkKind LinkKindOf(std::string_view content_type, std::string_view first_bytes) {
    const std::string_view body = Body(first_bytes);
    const bool m3u = StartsWithNoCase(body, "#EXTM3U");
    // Must precede the station list test, since HLS playlists open with #EXTM3U as well and would
    // be taken for plain lists.
    if (m3u && body.find("#EXT-X-") != std::string_view::npos) return LinkKind::kHls;
    if (m3u || StartsWithNoCase(body, "[playlist]") || LooksLikeXspf(body)) return LinkKind::kStationList;
    const std::string type = MediaTypeOf(content_type);
    if (type == "application/vnd.apple.mpegurl" || type == "application/x-mpegurl") {
        // These types are used for both kinds, so the body decides even when its #EXTM3U line is
        // absent.
        return body.find("#EXT-X-") != std::string_view::npos ? LinkKind::kHls : LinkKind::kStationList;
    }
    if (type == "audio/x-scpls" || type == "audio/x-mpegurl" || type == "audio/mpegurl" ||
        type == "application/pls+xml" || type == "application/xspf+xml") {
        return LinkKind::kStationList;
    }
    // A bare list of addresses, served as text.
    if (type.starts_with("text/") && (StartsWithNoCase(body, "http://") || StartsWithNoCase(body, "https://")))
        return LinkKind::kStationList;
    // Whatever is not recognised counts as a stream, web pages included; IsNonAudioType is the
    // separate test for those.
    return LinkKind::kStream;
}

std::vector<std::string> StationListEntries(std::string_view text) {
    const std::string_view body = Body(text);
    if (StartsWithNoCase(body, "[playlist]")) return PlsEntries(body);
    if (LooksLikeXspf(body)) return XspfEntries(body);
    return M3uEntries(body);
}

// Looks at the type alone: text/plain is non-audio here even where LinkKindOf finds a list in the
// body.
bool IsNonAudioType(std::string_view content_type) {
    const std::string type = MediaTypeOf(content_type);
    return type.starts_with("text/") || type.starts_with("image/") || type == "application/xhtml+xml" ||
           type == "application/json" || type == "application/xml" || type == "application/javascript";
}

}  // namespace xa
