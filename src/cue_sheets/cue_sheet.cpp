#include "cue_sheets/cue_sheet.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <optional>

#include "music_tags/tag_text.h"

namespace {

// A sheet that a Windows tool saved as UTF-16 is made UTF-8 first, so that the
// rest reads bytes.
QByteArray ToEightBit(const QByteArray& content) {
    if (content.startsWith("\xEF\xBB\xBF")) return content.mid(3);
    const bool le = content.startsWith("\xFF\xFE");
    if (!le && !content.startsWith("\xFE\xFF")) return content;
    QStringDecoder utf16(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QString text = utf16.decode(QByteArrayView(content).sliced(2));
    return text.toUtf8();
}

std::vector<QByteArrayView> Lines(QByteArrayView all) {
    std::vector<QByteArrayView> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] != '\r' && all[i] != '\n') continue;
        lines.push_back(all.sliced(from, i - from));
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
        from = i + 1;
    }
    if (from < all.size()) lines.push_back(all.sliced(from));
    return lines;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

QByteArrayView Trim(QByteArrayView v) {
    while (!v.isEmpty() && IsSpace(v.front())) v = v.sliced(1);
    while (!v.isEmpty() && IsSpace(v.back())) v.chop(1);
    return v;
}

// The first word of V, and what follows it.
std::pair<QByteArrayView, QByteArrayView> SplitWord(QByteArrayView v) {
    v = Trim(v);
    qsizetype end = 0;
    while (end < v.size() && !IsSpace(v[end])) ++end;
    return {v.first(end), Trim(v.sliced(end))};
}

// A value in quotes runs to the last quote of the line (names may hold
// quotes of their own); one without quotes is the rest of the line.
QByteArrayView Value(QByteArrayView rest) {
    if (rest.startsWith('"')) {
        const qsizetype close = rest.lastIndexOf('"');
        return close > 0 ? rest.sliced(1, close - 1) : rest.sliced(1);
    }
    return rest;
}

// A FILE line's name: its quoted value, or the words before the type.
QByteArrayView FileName(QByteArrayView rest) {
    if (rest.startsWith('"')) return Value(rest);
    const qsizetype space = rest.lastIndexOf(' ');
    return space > 0 ? Trim(rest.first(space)) : rest;
}

bool Is(QByteArrayView word, const char* keyword) {
    return word.compare(QByteArrayView(keyword), Qt::CaseInsensitive) == 0;
}

std::optional<qint64> Number(QByteArrayView v) {
    if (v.isEmpty() || v.size() > 9) return std::nullopt;
    qint64 n = 0;
    for (const char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// mm:ss:ff in CD frames; minutes may pass 99.
std::optional<qint64> Time(QByteArrayView v) {
    const qsizetype first = v.indexOf(':');
    const qsizetype second = first < 0 ? -1 : v.indexOf(':', first + 1);
    if (second < 0) return std::nullopt;
    const auto m = Number(v.first(first));
    const auto s = Number(v.sliced(first + 1, second - first - 1));
    const auto f = Number(v.sliced(second + 1));
    if (!m || !s || !f || *s >= 60 || *f >= kCueFramesPerSecond) return std::nullopt;
    return (*m * 60 + *s) * kCueFramesPerSecond + *f;
}

struct Indexes {
    std::optional<qint64> zero;
    std::optional<qint64> one;
};

// Each track's start, then each track's end where the next one in the same
// file starts later (a sheet's indexes out of order leave the earlier track
// running to the file's end rather than to before its own start).
void PlaceTracks(std::vector<CueTrack>& tracks, const std::vector<Indexes>& indexes) {
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Indexes& x = indexes[i];
        if (x.one) {
            tracks[i].start = *x.one;
        } else if (x.zero) {
            tracks[i].start = *x.zero;
        } else if (i > 0 && tracks[i - 1].file == tracks[i].file) {
            tracks[i].start = tracks[i - 1].start;
        }
    }
    for (size_t i = 0; i + 1 < tracks.size(); ++i) {
        if (tracks[i + 1].file == tracks[i].file && tracks[i + 1].start > tracks[i].start)
            tracks[i].end = tracks[i + 1].start;
    }
}

}  // namespace

CueSheet ParseCueSheet(const QByteArray& content) {
    const QByteArray bytes = ToEightBit(content);
    CueSheet sheet;
    std::vector<Indexes> indexes;
    for (const QByteArrayView line : Lines(bytes)) {
        const auto [keyword, rest] = SplitWord(line);
        CueTrack* track = sheet.tracks.empty() ? nullptr : &sheet.tracks.back();
        if (Is(keyword, "FILE")) {
            sheet.files.emplace_back(FileName(rest).toByteArray());
        } else if (Is(keyword, "TRACK")) {
            CueTrack added;
            added.number = static_cast<int>(Number(SplitWord(rest).first).value_or(sheet.tracks.size() + 1));
            added.file = static_cast<int>(sheet.files.size()) - 1;
            added.performer = sheet.performer;
            sheet.tracks.push_back(added);
            indexes.emplace_back();
        } else if (Is(keyword, "TITLE")) {
            (track ? track->title : sheet.title) = DecodeTagText(Value(rest));
        } else if (Is(keyword, "PERFORMER")) {
            const QString performer = DecodeTagText(Value(rest));
            if (track) {
                track->performer = performer;
            } else {
                sheet.performer = performer;
            }
        } else if (Is(keyword, "INDEX") && track) {
            const auto [number, time] = SplitWord(rest);
            const auto n = Number(number);
            const auto at = Time(time);
            if (!n || !at) continue;
            // A second INDEX 01 in one track is a fault of the sheet: the first counts.
            if (*n == 0 && !indexes.back().zero) indexes.back().zero = at;
            if (*n == 1 && !indexes.back().one) indexes.back().one = at;
        } else if (Is(keyword, "PREGAP") && track) {
            track->pregap = Time(rest).value_or(0);
        } else if (Is(keyword, "REM") && !track) {
            const auto [name, value] = SplitWord(rest);
            if (Is(name, "DATE")) sheet.date = DecodeTagText(Value(value));
            if (Is(name, "GENRE")) sheet.genre = DecodeTagText(Value(value));
        }
    }
    PlaceTracks(sheet.tracks, indexes);
    return sheet;
}
