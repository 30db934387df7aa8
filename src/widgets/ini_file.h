#pragma once
// TIniFile: the initialization-file format, read and written one key at a
// time with nothing cached between calls. Section and key names match
// without regard to case; a new key goes to the end of its section, a new
// section to the end of the file; everything else is left as it was.
#include <QByteArray>
#include <QString>

class TIniFile {
public:
    explicit TIniFile(const QByteArray& fileName) : fileName_(fileName) {}
    virtual ~TIniFile() = default;
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QByteArray& FileName() const { return fileName_; }

    // A missing file, section or key, or text that is not a number, gives
    // the default. "0x" followed by digits is hexadecimal.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // Null when missing.
    virtual QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Whether the section holds the key, whatever its value (an empty one
    // too).
    virtual bool HasKey(const QString& section, const QString& key) const;

    // Raise "Unable to write to %s" with the file's path when the file
    // cannot be written.
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    virtual void WriteString(const QString& section, const QString& key, const QString& value);

private:
    QByteArray fileName_;
};

// The same reads and writes on a copy held in memory, read when it is made:
// the file gets the bytes the one-key-at-a-time writes would have left, in
// one replacement by UpdateFile, which raises "Unable to write to %s" as
// they do. Code that writes keys through a TIniFile& writes into the copy.
class TMemIniFile : public TIniFile {
public:
    explicit TMemIniFile(const QByteArray& fileName);

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const override;
    bool HasKey(const QString& section, const QString& key) const override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void UpdateFile();

private:
    QByteArray content_;
};

// The integer rule on its own: trimmed text, "0x"/"0X" hexadecimal when
// longer than two characters, otherwise signed decimal; anything else, or a
// value outside 32 bits, gives the default.
int ParseIniInteger(const QString& text, int defaultValue);
