/*
 * Decodes tag bytes as UTF-8 or else in a process-wide fallback charset, and tidies text that was
 * decoded elsewhere. The charset is one static guarded by charsetLock. FallbackCharset returns a
 * copy, so a decode under way keeps its charset while another thread sets a new one.
 */
#include "music_tags/tag_text.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>
#include <optional>

namespace {

// ISO-8859-1 is what the peers read undeclared 8-bit tags in.
constexpr const char* kDefaultCharset = "ISO-8859-1";

QMutex charsetLock;
// Returns a reference to the shared value, so callers must hold charsetLock for as long as they
// use it.
QByteArray& Charset() {
    static QByteArray charset = kDefaultCharset;
    return charset;
}

// The text as UTF-8, or nothing when the bytes are not UTF-8.
std::optional<QString> AsUtf8(QByteArrayView bytes) {
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call. A text ending in a lone byte E9 thus goes to the fallback, where ISO-8859-1 reads it
    // as U+00E9.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

}  // namespace

bool SetFallbackCharset(const QByteArray& name) {
    if (!QStringDecoder(name.constData()).isValid()) return false;
    QMutexLocker lock(&charsetLock);
    Charset() = name;
    return true;
}

QByteArray FallbackCharset() {
    QMutexLocker lock(&charsetLock);
    return Charset();
}

QString DecodeTagText(QByteArrayView bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) bytes = bytes.first(nul);
    if (std::optional<QString> text = AsUtf8(bytes)) return text->trimmed();
    QStringDecoder fallback(FallbackCharset().constData());
    if (!fallback.isValid()) return QString::fromLatin1(bytes).trimmed();
    return QString(fallback.decode(bytes)).trimmed();
}

QString CleanTagText(QString text) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A matched pair is stepped over whole: D83D DE00 stays, while D83D alone is replaced.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text.trimmed();
}
