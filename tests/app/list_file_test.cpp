// The list file's read rules and its safe, byte-exact write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "form_fixture.h"
#include "widgets/exception.h"
#include "playlist/list_file.h"
#include "model/row_text.h"

using Entries = std::vector<QByteArray>;

// CR LF, a lone CR and a lone LF each end one line, and a last line without a break still counts.
// A NUL ends the whole read, not just its line: after "b" both "c.mp3" and "d.mp3" are dropped.
// Those inputs carry an explicit length, 23 and 6 bytes, because a QByteArray made from a plain
// literal would stop at the NUL.
TEST(ListFileParse, LineEndsNulAndEmptyLines) {
    const std::pair<QByteArray, Entries> cases[] = {
        {QByteArray(""), {}},
        {QByteArray("a.mp3\r\nb.mp3\r\n"), {"a.mp3", "b.mp3"}},
        {QByteArray("a.mp3\rb.mp3\nc.mp3"), {"a.mp3", "b.mp3", "c.mp3"}},
        {QByteArray("a.mp3\r\n\r\nb.mp3\r\n"), {"a.mp3", "", "b.mp3"}},
        {QByteArray("a.mp3\n\nb.mp3"), {"a.mp3", "", "b.mp3"}},
        {QByteArray("a.mp3\r\n\n"), {"a.mp3", ""}},
        {QByteArray("a.mp3\r\nb\0c.mp3\r\nd.mp3\r\n", 23), {"a.mp3", "b"}},
        {QByteArray("\0a.mp3", 6), {}},
        {QByteArray("last without break"), {"last without break"}},
        {QByteArray("\r\r"), {"", ""}},
    };
    for (const auto& [content, expected] : cases) EXPECT_EQ(ParseListFile(content), expected) << content.toStdString();
}

TEST(ListFileFormat, EveryLineEndsInCrLf) {
    EXPECT_EQ(FormatListFile({}), QByteArray());
    // An empty entry still gets its own line end, so it survives reading back.
    EXPECT_EQ(FormatListFile({"/a b/c.mp3", ""}), QByteArray("/a b/c.mp3\r\n\r\n"));
}

TEST(ListFile, RoundTripKeepsEveryByte) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path()) + "/list.pls";
    // The third entry is not valid UTF-8, so it survives only if paths stay bytes throughout. The
    // empty entry and the one starting with # are ordinary entries and are not skipped.
    const Entries entries = {"/music/with space/song one.mp3", "/música/canção ü.wav", "/raw/\xff\xfe\x80 bad.mp3", "",
                             "#comment"};
    WriteListFile(path, entries);
    EXPECT_EQ(ReadListFile(path), entries);
    QFile f(QFile::decodeName(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), FormatListFile(entries));
}

TEST(ListFile, FailuresNameTheFile) {
    QTemporaryDir dir;
    // The folder "none" doesn't exist, so both reading and creating the file must fail.
    const QByteArray missing = QFile::encodeName(dir.path()) + "/none/list.pls";
    try {
        ReadListFile(missing);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Cannot open file " + QFile::decodeName(missing));
    }
    try {
        WriteListFile(missing, {"a"});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Cannot create file " + QFile::decodeName(missing));
    }
    // A folder given as a list file is no list.
    EXPECT_THROW(ReadListFile(QFile::encodeName(dir.path())), Exception);
}

TEST(ListFile, FailedWriteLeavesTheOldListWhole) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path()) + "/list.pls";
    WriteListFile(path, {"old.mp3"});
    {
        // The new list takes 9 bytes with its line end, so a limit of 4 cuts the write short. The
        // block ends the limit before the checks below.
        const FileSizeLimit full(4);
        EXPECT_THROW(WriteListFile(path, {"new.mp3"}), Exception);
    }
    EXPECT_EQ(ReadListFile(path), Entries{"old.mp3"});
    // Nothing of the write cut short is left beside the list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"list.pls"});
}

TEST(ListFile, WriteReplacesAReadOnlyFileNot) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path()) + "/list.pls";
    WriteListFile(path, {"old.mp3"});
    // Only the file is read-only and its folder stays writable. Putting a new file in its place
    // would therefore succeed unless the writer respects the old file's mode.
    ASSERT_EQ(::chmod(path.constData(), 0444), 0);
    if (geteuid() == 0) GTEST_SKIP() << "root may write read-only files";
    EXPECT_THROW(WriteListFile(path, {"new.mp3"}), Exception);
    EXPECT_EQ(ReadListFile(path), Entries{"old.mp3"});
}

// The text is the number, a dot, a space and what follows the last slash. "/dir/" leaves nothing
// after the number, and "C:song.mp3" stays whole because a colon doesn't separate.
TEST(RowText, NumberAndFileNamePart) {
    const std::tuple<int, QByteArray, QString> cases[] = {
        {3, "/home/u/Music/song.mp3", "3. song.mp3"},
        {1, "song.mp3", "1. song.mp3"},
        {1, "C:song.mp3", "1. C:song.mp3"},
        {2, "", "2. "},
        {12, "/dir/", "12. "},
        {4, "/m/caf\xc3\xa9.mp3", QString("4. caf") + QChar(0xe9) + ".mp3"},
    };
    for (const auto& [n, path, text] : cases) EXPECT_EQ(RowText(n, path), text) << path.toStdString();
    // Invalid bytes are shown, not dropped.
    EXPECT_EQ(RowText(1, "/x/a\xff.mp3").size(), QString("1. a?.mp3").size());
}
