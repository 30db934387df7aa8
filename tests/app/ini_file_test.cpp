// The settings file format: case-insensitive names, the integer rule, and
// writes that keep everything else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "widgets/exception.h"
#include "widgets/ini_file.h"

namespace {
// Runs the settings reader and writer against a real file in a temporary folder that is new for
// each test. Write puts exact bytes on disk, a TIniFile or TMemIniFile then works on the same
// path, and Read fetches the bytes back, so the tests compare whole files as well as single
// values. A TIniFile is expected to reach the disk with each write, while a TMemIniFile holds its
// writes until UpdateFile. Read answers "<missing>" when the file can't be opened, which keeps an
// absent file apart from an empty one.
class IniFileTest : public ::testing::Test {
protected:
    QByteArray Path() const { return QFile::encodeName(dir.path()) + "/Corvanel.ini"; }
    void Write(const QByteArray& text) {
        QFile f(QFile::decodeName(Path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray Read() const {
        QFile f(QFile::decodeName(Path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
};
}  // namespace

// The default 7 is the result of no valid case, so a fallback can't pass for a parsed number. Hex
// covers the full 32 bits and wraps into the sign, so 0xFFFFFFFF gives -1, while 0x100000000 needs
// a 33rd bit and falls back. A decimal too large for an int also falls back and is not clamped.
TEST(ParseIniInteger, DecimalHexAndGarbage) {
    const std::tuple<const char*, int> cases[] = {
        {"250", 250},       {"-1", -1},         {"0x20", 32},       {"0X1f", 31},
        {" 25 ", 25},       {"0x", 7},          {"abc", 7},         {"", 7},
        {"12abc", 7},       {"0xZZ", 7},        {"99999999999", 7}, {"+5", 5},
        {"0xFFFFFFFF", -1}, {"0x100000000", 7},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseIniInteger(text, 7), value) << text;
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
    // Made while there is no file and used again after Write, so each read has to look at the disk
    // and not at a copy taken earlier.
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger("Control", "Vol", 1), 1);
    // VolM begins with Vol: a lookup that matched only the start of the name would return 3 for
    // Vol.
    Write("[Control]\nVolM=3\n");
    EXPECT_EQ(ini.ReadInteger("Control", "Vol", 1), 1);
    EXPECT_EQ(ini.ReadInteger("Radio", "VolM", 4), 4);
    EXPECT_EQ(ini.ReadInteger("Control", "VolM", 1), 3);
}

// Whether a key is there at all, apart from what it holds: a key written
// empty is there, one in another section or commented out is not.
TEST_F(IniFileTest, AKeyIsThereWhateverItHolds) {
    // The spaces around the equals sign belong to neither name nor value, and the semicolon turns
    // Jump into a comment.
    Write("[Listening]\nShuffle=\nRepeat = 2\n;Jump=1\n[Resume]\nOn=1\n");
    TIniFile file(Path());
    TMemIniFile memory(Path());
    const struct {
        const char* section;
        const char* key;
        bool there;
    } cases[] = {
        {"Listening", "Shuffle", true}, {"listening", "REPEAT", true}, {"Listening", "Jump", false},
        {"Listening", "On", false},     {"Resume", "On", true},        {"Other", "Shuffle", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(file.HasKey(c.section, c.key), c.there);
        EXPECT_EQ(memory.HasKey(c.section, c.key), c.there);
    }
    memory.WriteString("Other", "Shuffle", "");
    EXPECT_TRUE(memory.HasKey("Other", "Shuffle"));
    EXPECT_FALSE(file.HasKey("Other", "Shuffle")) << "not in the file before UpdateFile";
    EXPECT_FALSE(TIniFile(Path() + ".missing").HasKey("Listening", "Shuffle"));
}

TEST_F(IniFileTest, NamesMatchWithoutCase) {
    Write("[EQUALIZER]\r\nLIDE=1\r\n");
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger("Equalizer", "Lide", 0), 1);
    EXPECT_TRUE(ini.ReadBool("equalizer", "lide", false));
    ini.WriteInteger("Equalizer", "lide", 0);
    // The section line keeps its spelling and the CR LF ends survive, but the rewritten key takes
    // the caller's spelling, so LIDE becomes lide.
    EXPECT_EQ(Read(), QByteArray("[EQUALIZER]\r\nLIDE=0\r\n").replace("LIDE", "lide"));
}

TEST_F(IniFileTest, NewKeysGoToTheEndOfTheirSectionAndOthersStay) {
    Write("; kept comment\n[Radio]\nPlaylist=1\n\n[Other]\nx=y\n");
    TIniFile ini(Path());
    ini.WriteInteger("Radio", "Items", 5);
    ini.WriteBool("Control", "Painel", true);
    // Items goes after the last key of [Radio] and before the blank line, so the gap between
    // sections stays. [Control] was not there and is added at the end, with true written as 1.
    EXPECT_EQ(Read(),
              QByteArray("; kept comment\n[Radio]\nPlaylist=1\nItems=5\n\n[Other]\nx=y\n[Control]\nPainel=1\n"));
}

TEST_F(IniFileTest, FirstWritesCreateSectionsInWriteOrder) {
    TIniFile ini(Path());
    ini.WriteInteger("Equalizer", "lide", 1);
    ini.WriteInteger("Playlist", "Color", 65280);
    // Goes back to the first section after another was begun: Rock must land under lide, not in a
    // second [Equalizer].
    ini.WriteInteger("Equalizer", "Rock", 0);
    EXPECT_EQ(Read(), QByteArray("[Equalizer]\nlide=1\nRock=0\n[Playlist]\nColor=65280\n"));
}

TEST_F(IniFileTest, WriteIntoAFolderThatCannotHoldFilesRaises) {
    Write("not a folder");
    // Takes the plain file just written as if it were a folder, so creating anything below it
    // fails for every user, root included.
    const QByteArray inside = Path() + "/Corvanel.ini";
    TIniFile ini(inside);
    try {
        ini.WriteInteger("Control", "Vol", 9);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Unable to write to " + QFile::decodeName(inside));
    }
    // The rejected 9 must not linger in the object: the read still gives the default.
    EXPECT_EQ(ini.ReadInteger("Control", "Vol", 1), 1);
}

TEST_F(IniFileTest, UnwritableFileRaisesAndLeavesItAlone) {
    Write("[Control]\nVol=5\n");
    ASSERT_EQ(::chmod(Path().constData(), 0444), 0);
    if (geteuid() == 0) GTEST_SKIP() << "root may write read-only files";
    TIniFile ini(Path());
    try {
        ini.WriteInteger("Control", "Vol", 9);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Unable to write to " + QFile::decodeName(Path()));
    }
    EXPECT_EQ(Read(), QByteArray("[Control]\nVol=5\n"));
}

// The one-by-one writes of TIniFile serve as the reference for the batch of TMemIniFile. The
// starting texts cover no file, an empty one, CR LF ends, a section that appears twice, a quoted
// value and text ahead of the first section.
TEST_F(IniFileTest, WritesHeldInMemoryLeaveTheBytesOfWritesOneByOne) {
    const char* starts[] = {
        nullptr,  // no file yet
        "",
        "; kept comment\r\n[radio]\r\nPLAYLIST=1\r\n\r\n[Other]\r\nx = y\r\n",
        "[Control]\nVol=5\n[Control]\nVol=6\n[Equalizer]\nlide=\"1\"\n",
        "junk without a section\n[Playlist]\n\n\n",
    };
    const std::tuple<const char*, const char*, int> writes[] = {
        {"Equalizer", "lide", 1}, {"Playlist", "Playlist", 0}, {"Radio", "Playlist", 1},
        {"Radio", "Items", -1},   {"Control", "Vol", 37},      {"New", "Key", 0x7fffffff},
    };
    for (const char* start : starts) {
        SCOPED_TRACE(start ? start : "<no file>");
        if (start) Write(start);
        else QFile::remove(QFile::decodeName(Path()));
        TIniFile one(Path());
        for (const auto& [section, key, value] : writes) one.WriteInteger(section, key, value);
        const QByteArray oneByOne = Read();

        // Puts the starting state back, since the first run has changed the file.
        if (start) Write(start);
        else QFile::remove(QFile::decodeName(Path()));
        TMemIniFile held(Path());
        for (const auto& [section, key, value] : writes) held.WriteInteger(section, key, value);
        EXPECT_EQ(Read(), start ? QByteArray(start) : QByteArray("<missing>")) << "written before UpdateFile";
        held.UpdateFile();
        EXPECT_EQ(Read(), oneByOne);
    }
}

TEST_F(IniFileTest, WritesHeldInMemoryRaiseWhenTheFileCannotBeReplaced) {
    // A folder sits at the file's own path, so it can't be replaced by a file. WriteBool only
    // touches memory, which is why it stays outside the try block.
    ASSERT_EQ(::mkdir(Path().constData(), 0700), 0);
    TMemIniFile held(Path());
    held.WriteBool("Radio", "Edit", true);
    try {
        held.UpdateFile();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Unable to write to " + QFile::decodeName(Path()));
    }
}
