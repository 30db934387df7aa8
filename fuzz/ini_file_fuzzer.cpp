// Arbitrary bytes as a settings file, read the way the program reads its
// own; the whole input is the file.
// Checked beyond not crashing: ReadInteger agrees with ParseIniInteger
// over the same text, a parsed number does not depend on the default, and
// a key written into the file reads back as written, and the same writes
// held in memory (the close's one replacement) leave the same bytes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include "widgets/ini_file.h"

namespace {

// One private folder per process, removed at exit.
struct ScratchFolder {
    ScratchFolder() {
        QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/ini-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) abort();
        folder = pattern;
    }
    ~ScratchFolder() { QDir(QFile::decodeName(folder)).removeRecursively(); }
    QByteArray folder;
};

const QByteArray& IniPath() {
    static const ScratchFolder scratch;
    static const QByteArray path = scratch.folder + "/corvanel.ini";
    return path;
}

void WriteFile(const QByteArray& path, const uint8_t* data, size_t size) {
    QFile f(QFile::decodeName(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    if (f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int a = ParseIniInteger(text, 7);
    const int b = ParseIniInteger(text, -9);
    if (a != 7 && a != b) abort();
    if (a != 7 && ParseIniInteger(QString::number(a), 0) != a) abort();

    WriteFile(IniPath(), data, size);
    TIniFile ini(IniPath());
    for (const char* key : {"Volume", "Balance", "Title", "ListIndex"}) {
        const QString value = ini.ReadString("Options", key, QString());
        const int number = ini.ReadInteger("Options", key, 12345);
        if (value.isNull() ? number != 12345 : number != ParseIniInteger(value, 12345)) abort();
    }
    ini.ReadBool("Radio", "Enabled", true);
    ini.ReadString("", "", "x");

    ini.WriteInteger("Options", "Volume", 42);
    if (ini.ReadInteger("Options", "Volume", -1) != 42) abort();
    ini.WriteString("Fuzz Section", "Key", "value");
    if (ini.ReadString("Fuzz Section", "Key", QString()) != "value") abort();
    if (ini.ReadInteger("Options", "Volume", -1) != 42) abort();
    QFile oneByOne(QFile::decodeName(IniPath()));
    if (!oneByOne.open(QIODevice::ReadOnly)) abort();
    const QByteArray expected = oneByOne.readAll();
    oneByOne.close();

    WriteFile(IniPath(), data, size);
    TMemIniFile held(IniPath());
    held.WriteInteger("Options", "Volume", 42);
    held.WriteString("Fuzz Section", "Key", "value");
    if (held.ReadInteger("Options", "Volume", -1) != 42) abort();
    held.UpdateFile();
    QFile once(QFile::decodeName(IniPath()));
    if (!once.open(QIODevice::ReadOnly) || once.readAll() != expected) abort();
    return 0;
}
