/*
 * Reads and writes settings by section and key, leaving other lines in place. Parse splits the
 * content into lines, IniValue searches them, and WithIniEntry changes or adds an entry before
 * Format joins them again. TIniFile goes to the file for each read or write, while TMemIniFile
 * loads it once, works on content_ and writes it back only in UpdateFile. Names match without
 * regard to case.
 */
#include "ini_file.h"

#include <QList>
#include <optional>

#include "exception.h"
#include "safe_file.h"

namespace {

// Keeps the raw bytes, so an untouched line survives a rewrite even if it is not valid UTF-8.
struct Line {
    QByteArray raw;  // without its line end
    QString Trimmed() const { return QString::fromUtf8(raw).trimmed(); }
    bool IsSection() const {
        const QString t = Trimmed();
        // Text after the bracket is allowed: "[a] note" is section a.
        return t.startsWith('[') && t.contains(']');
    }
    QString SectionName() const {
        const QString t = Trimmed();
        return t.mid(1, t.indexOf(']') - 1).trimmed();
    }
    bool KeyValue(QString& key, QString& value) const {
        const QString t = Trimmed();
        if (t.startsWith(';') || IsSection()) return false;
        const qsizetype eq = t.indexOf('=');
        // The first '=' splits, so "a=b=c" gives key a and value "b=c". A line with no '=' or
        // nothing before it is no entry.
        if (eq <= 0) return false;
        key = t.left(eq).trimmed();
        value = t.mid(eq + 1).trimmed();
        // One matching pair of quotes is dropped after trimming, so quotes protect outer blanks.
        // The size test leaves a lone quote character alone.
        if (value.size() >= 2 &&
            ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\'')))
            value = value.mid(1, value.size() - 2);
        return true;
    }
};

struct Document {
    QList<Line> lines;
    QByteArray eol = "\n";
};

Document Parse(const QByteArray& content) {
    Document doc;
    // One CRLF anywhere makes Format end every line that way.
    if (content.contains("\r\n")) doc.eol = "\r\n";
    QList<QByteArray> parts = content.split('\n');
    // "a\n" splits into "a" and an empty part; keeping the latter would add a blank line at each
    // rewrite.
    if (!parts.isEmpty() && parts.back().isEmpty()) parts.pop_back();
    for (QByteArray& p : parts) {
        if (p.endsWith('\r')) p.chop(1);
        doc.lines.push_back({p});
    }
    return doc;
}

QByteArray Format(const Document& doc) {
    QByteArray out;
    for (const Line& l : doc.lines) out += l.raw + doc.eol;
    return out;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The first match wins, also across repeated sections of the same name. An absent key gives
// nullopt, a key without a value does not.
std::optional<QString> IniValue(const QByteArray& content, const QString& section, const QString& key) {
    const Document doc = Parse(content);
    bool inSection = false;
    for (const Line& l : doc.lines) {
        if (l.IsSection()) {
            inSection = Same(l.SectionName(), section);
            continue;
        }
        QString k, v;
        if (inSection && l.KeyValue(k, v) && Same(k, key)) return v;
    }
    return std::nullopt;
}

}  // namespace

int ParseIniInteger(const QString& text, int defaultValue) {
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        const QString digits = t.mid(2);
        // Hexadecimal text stands for the 32 bits it spells, as on the
        // widgets whose files these are: 0xFFFFFFFF is -1.
        const qulonglong u = digits.toULongLong(&ok, 16);
        // toULongLong accepts a leading plus, so "0x+5" has to be turned away here.
        if (!ok || u > 0xFFFFFFFFull || digits.startsWith('+') || digits.startsWith('-')) return defaultValue;
        return int(uint32_t(u));
    }
    v = t.toLongLong(&ok, 10);
    // Parsing in 64 bits lets 2147483648 be seen as out of range and give the default instead of
    // wrapping.
    if (!ok || v < INT32_MIN || v > INT32_MAX) return defaultValue;
    return int(v);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    QByteArray content;
    if (!ReadWholeFile(fileName_, content)) return defaultValue;
    return IniValue(content, section, key).value_or(defaultValue);
}

bool TIniFile::HasKey(const QString& section, const QString& key) const {
    QByteArray content;
    return ReadWholeFile(fileName_, content) && IniValue(content, section, key).has_value();
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    // A null default marks an absent key; text that is present but no number also ends in
    // defaultValue.
    const QString text = ReadString(section, key, QString());
    return text.isNull() ? defaultValue : ParseIniInteger(text, defaultValue);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

namespace {

// The content with one key set: a new key at the end of its section, a new
// section at the end of the file.
QByteArray WithIniEntry(const QByteArray& content, const QString& section, const QString& key, const QString& value) {
    Document doc = Parse(content);
    const QByteArray entry = (key + "=" + value).toUtf8();

    // insertAt is -1 while the section has not been found, -2 once an entry was replaced in place,
    // and otherwise the index for a new line.
    qsizetype sectionStart = -1, insertAt = -1;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const Line& l = doc.lines[i];
        if (l.IsSection()) {
            // The next header ends the search, so only the first section of that name is edited,
            // the one IniValue also reads first.
            if (sectionStart >= 0) break;
            if (Same(l.SectionName(), section)) {
                sectionStart = i;
                // A section without entries gets its first key right below the header.
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionStart < 0) continue;
        QString k, v;
        if (l.KeyValue(k, v) && Same(k, key)) {
            doc.lines[i].raw = entry;
            insertAt = -2;
            break;
        }
        // New keys go after the section's last non-blank line.
        if (!l.Trimmed().isEmpty()) insertAt = i + 1;
    }
    if (insertAt == -1) {
        doc.lines.push_back({("[" + section + "]").toUtf8()});
        doc.lines.push_back({entry});
    } else if (insertAt >= 0) {
        // With "[s]", "a=1", a blank line and "[t]", the index is 2, so the new key lands above
        // the blank line.
        doc.lines.insert(insertAt, {entry});
    }
    return Format(doc);
}

// Turns a failed write into an Exception, which Fire shows when it was raised inside a handler.
void Replace(const QByteArray& fileName, const QByteArray& content) {
    if (!ReplaceFileContent(fileName, content))
        throw Exception(QString("Unable to write to %1").arg(QString::fromLocal8Bit(fileName)));
}
}  // namespace

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    QByteArray content;
    ReadWholeFile(fileName_, content);
    Replace(fileName_, WithIniEntry(content, section, key, value));
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

TMemIniFile::TMemIniFile(const QByteArray& fileName) : TIniFile(fileName) {
    // A file that cannot be read starts as empty content, so lookups give their defaults.
    if (!ReadWholeFile(FileName(), content_)) content_.clear();
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    return IniValue(content_, section, key).value_or(defaultValue);
}

bool TMemIniFile::HasKey(const QString& section, const QString& key) const {
    return IniValue(content_, section, key).has_value();
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // Changes memory only; the entry is lost unless UpdateFile is called.
    content_ = WithIniEntry(content_, section, key, value);
}

void TMemIniFile::UpdateFile() { Replace(FileName(), content_); }
