#include "list_entry.h"

#include <unistd.h>

#include <QUtf8StringView>

#include "accepted_names/accepted_audio.h"
#include "cue_rows/cue_rows.h"

namespace {

bool Exists(const QByteArray& path) { return ::access(path.constData(), F_OK) == 0; }

// Each byte that is no part of a UTF-8 sequence read as Latin-1; the rest,
// a folder's UTF-8 name above a Latin-1 entry too, stays as it is.
QByteArray Latin1Repaired(const QByteArray& path) {
    QByteArray out;
    for (qsizetype i = 0; i < path.size();) {
        qsizetype n = 1;
        while (i + n <= path.size() && n <= 4 && !QUtf8StringView(path.constData() + i, n).isValidUtf8()) ++n;
        if (n <= 4 && i + n <= path.size()) {
            out += path.mid(i, n);
            i += n;
        } else {
            out += QString(QChar(static_cast<unsigned char>(path[i]))).toUtf8();
            ++i;
        }
    }
    return out;
}

// Titles longer than this are no titles a row could show, and cost every
// repaint of the list.
constexpr qsizetype kTitleChars = 256;

}  // namespace

TTakenName ResolveEntry(const QByteArray& raw, const QByteArray& folder, TNameForm form) {
    TTakenName taken = TakeName(raw.trimmed(), folder, form);
    if (!taken.Taken() || taken.IsStream()) return taken;
    if (!QUtf8StringView(taken.Name).isValidUtf8() && !Exists(taken.Name)) {
        const QByteArray latin1 = Latin1Repaired(taken.Name);
        if (Exists(latin1)) taken.Name = latin1;
    }
    if (!IsAcceptedAudioName(taken.Name) && !IsCueSheetName(taken.Name) && !IsCueTrackName(taken.Name))
        taken.Refusal = TRefusal::NotAudio;
    return taken;
}

QString EntryTitle(const QByteArray& raw) {
    const QByteArray bytes = raw.trimmed();
    QString title = QUtf8StringView(bytes).isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    for (QChar& c : title)
        if (c.category() == QChar::Other_Control) c = u' ';
    if (title.size() > kTitleChars)
        title.truncate(title.at(kTitleChars - 1).isHighSurrogate() ? kTitleChars - 1 : kTitleChars);
    return title.trimmed();
}

void EntryCollector::Add(const QByteArray& raw, const QString& title) const {
    if (raw.trimmed().isEmpty()) return;
    TTakenName taken = ResolveEntry(raw, folder, form);
    if (!taken.Taken()) {
        skipped->push_back(taken.Refusal);
        return;
    }
    entries->push_back(std::move(taken.Name));
    titles->push_back(title);
}
