// List files on disk: what reading one that gives no track says, names of
// older systems' lists found in Latin-1, and what every writer writes read
// back as the same rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUtf8StringView>
#include <climits>

#include "name_intake/name_intake.h"
#include "playlist/list_file.h"
#include "playlist_formats/playlist_file.h"
#include "playlist_formats/playlist_reader.h"
#include "playlist_formats/playlist_writer.h"

namespace {

using Entries = std::vector<QByteArray>;

// Each test gets a fresh temporary folder, which is removed with the fixture.
class ListFiles : public ::testing::Test {
protected:
    // Joins raw bytes, so a Latin-1 name reaches the expected entries unchanged.
    QByteArray Path(const QByteArray& name) const { return QFile::encodeName(dir.path()) + "/" + name; }
    QByteArray Write(const QByteArray& name, const QByteArray& content) const {
        QFile f(QFile::decodeName(Path(name)));
        // Not an ASSERT, which can only be used in a function returning void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return Path(name);
    }
    // Made by bytes, so that a name that is not UTF-8 is the file's own.
    void Touch(const QByteArray& name) const {
        FILE* f = std::fopen(Path(name).constData(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    QTemporaryDir dir;
};

// Turns the enum into words, so that a failed comparison prints "empty" and not a number.
const char* Name(TListProblem p) {
    switch (p) {
    case TListProblem::None: return "none";
    case TListProblem::Unreadable: return "unreadable";
    case TListProblem::NotAList: return "not a list";
    case TListProblem::Empty: return "empty";
    case TListProblem::NothingPlayable: return "nothing playable";
    }
    return "?";
}

}  // namespace

TEST_F(ListFiles, AListThatGivesNoTrackSaysWhy) {
    // A folder with a list's extension: the path exists, yet it cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.m3u"));
    const struct {
        const char* name;
        QByteArray content;  // not written when null
        TListProblem problem;
        QString text;
    } cases[] = {
        {"emptyplaylist.pls", "\n", TListProblem::Empty, "%1 is an empty playlist"},
        {"zero.m3u", "", TListProblem::Empty, "%1 is an empty playlist"},
        {"header.m3u", "\xEF\xBB\xBF#EXTM3U\r\n\r\n", TListProblem::Empty, "%1 is an empty playlist"},
        {"counted.pls", "[playlist]\nNumberOfEntries=0\nVersion=2\n", TListProblem::Empty, "%1 is an empty playlist"},
        {"tracks.xspf", "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList/></playlist>",
         TListProblem::Empty, "%1 is an empty playlist"},
        {"letter.m3u", "Dear reader,\nthis is a letter.\n", TListProblem::NothingPlayable,
         "Nothing playable in %1: 2 names skipped: not audio files"},
        {"notes.xspf",
         "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList><track><location>/m/n.txt</location>"
         "</track></trackList></playlist>",
         TListProblem::NothingPlayable, "Nothing playable in %1: 1 name skipped: not an audio file"},
        {"broken.pls", "[playlist]\nFile1=/m/a\x01.mp3\n", TListProblem::NotAList, "%1 is not a playlist"},
        {"song.m3u", QByteArray("RIFF\x24\x08\0\0WAVEfmt ", 16), TListProblem::NotAList, "%1 is not a playlist"},
        {"gone.pls", QByteArray(), TListProblem::Unreadable, "Cannot open file %1"},
        {"folder.m3u", QByteArray(), TListProblem::Unreadable, "Cannot open file %1"},
        {"good.m3u", "#EXTM3U\n/m/a.mp3\n", TListProblem::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Null and empty differ here: "zero.m3u" has an empty content and is written as a file of
        // no bytes, while "gone.pls" has a null one and is never created.
        const QByteArray path = c.content.isNull() ? Path(c.name) : Write(c.name, c.content);
        const TListRead read = ReadListOfTracks(path);
        EXPECT_STREQ(Name(read.Problem), Name(c.problem));
        // Both sides get "L" as the list's name, so the temporary path stays out of the texts: "%1
        // is an empty playlist" is compared as "L is an empty playlist".
        EXPECT_EQ(ListProblemText(read, "L").toStdString(), c.text.arg("L").toStdString());
    }
}

// Byte 0xE9 is é in Latin-1, while UTF-8 writes it as 0xC3 0xA9. A name is looked up by its own
// bytes first and converted only if that finds a file.
TEST_F(ListFiles, NamesThatAreNotUtf8AreTriedAsLatin1WhenTheirBytesNameNoFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("d\xc3\xa9j\xc3\xa0")));
    Touch("caf\xc3\xa9.mp3");                           // named in UTF-8
    Touch("na\xefve.mp3");                              // named in Latin-1 itself
    Touch("d\xc3\xa9j\xc3\xa0/\xc3\xa9t\xc3\xa9.mp3");  // in a UTF-8 folder
    const QByteArray folder = QFile::encodeName(dir.path());
    // In order: a relative and an absolute name that need converting, one whose own bytes name a
    // file, one that matches no file either way, and one whose folder is UTF-8 but whose file name
    // is Latin-1. Converting the last as a whole would encode its folder twice.
    const QByteArray m3u =
        "#EXTM3U\n"
        "caf\xe9.mp3\n" +
        folder + "/caf\xe9.mp3\n" +
        "na\xefve.mp3\n"
        "gh\xf4st.mp3\n"
        "d\xc3\xa9j\xc3\xa0/\xe9t\xe9.mp3\n";
    const std::optional<PlaylistEntries> list = ReadPlaylist(m3u, folder);
    ASSERT_TRUE(list.has_value());
    // The fourth entry keeps its original byte 0xF4, since no file answers to either spelling.
    EXPECT_EQ(list->entries, (Entries{Path("caf\xc3\xa9.mp3"), Path("caf\xc3\xa9.mp3"), Path("na\xefve.mp3"),
                                      Path("gh\xf4st.mp3"), Path("d\xc3\xa9j\xc3\xa0/\xc3\xa9t\xc3\xa9.mp3")}));
    // A URI's percent-encoded Latin-1 too.
    const QByteArray xspf =
        "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList><track><location>"
        "caf%E9.mp3</location></track></trackList></playlist>";
    const std::optional<PlaylistEntries> uris = ReadPlaylist(xspf, folder);
    ASSERT_TRUE(uris.has_value());
    // %E9 decodes to the single byte 0xE9, which then goes through the same lookup as a plain
    // name.
    EXPECT_EQ(uris->entries, Entries{Path("caf\xc3\xa9.mp3")});
}

// Whatever the intake takes, each writer writes so that reading the file
// again gives the same rows; what it refuses could not have been written.
TEST(ListWriters, WhatTheIntakeTakesReadsBackAsTheSameRows) {
    // Names and titles that look like list syntax: comment marks, equals signs, section headers,
    // quotes, percent codes, markup. The longest name has 3 + (PATH_MAX - 8) + 4 = PATH_MAX - 1
    // bytes, which leaves room for the terminating null.
    const struct {
        QByteArray name;
        QString title;
    } rows[] = {
        {"/m/a b.mp3", "A, B"},
        {"/m/caf\xe9.mp3", ""},
        {"/m/#1 hash.mp3", "#EXTINF:-1,inner"},
        {"/m/a=b=c.mp3", "Title=with=equals"},
        {"/m/[playlist].mp3", "[playlist]"},
        {"/m/ lead and trail .mp3", "  spaced  "},
        {"/m/tab\there.mp3", "say \"hi\", then go"},
        {"/m/100%25 %E9.mp3", "100%"},
        {"/m/file:x.mp3", ""},
        {"/m/\xc2\x85nel \xe2\x80\xa8ls.flac", QString::fromUtf8("Caf\xc3\xa9 \xf0\x9f\x8e\xb5")},
        {"/m/<&>'\".ogg", "<b>&amp;</b>"},
        {"/m/" + QByteArray(PATH_MAX - 8, 'L') + ".mp3", "the longest name"},
        {"http://r.example/live?a=1&b=2", "Radio \xc3\xa9"},
        {"https://r.example/;stream.nsv", ""},
    };
    std::vector<QByteArray> entries;
    std::vector<QString> titles;
    for (const auto& r : rows) {
        // Shortened, so that the longest name does not flood a failure report.
        SCOPED_TRACE(r.name.left(40).toStdString());
        const TTakenName taken = TakeName(r.name, "/elsewhere");
        ASSERT_TRUE(taken.Taken());
        // Every row is an absolute path or an address, so the base folder must leave no trace in
        // it.
        ASSERT_EQ(taken.Name, r.name);
        entries.push_back(r.name);
        titles.push_back(r.title);
    }
    // This format is compared by names alone; titles are checked with M3U and PLS below.
    EXPECT_EQ(ParseListFile(FormatListFile(entries)), entries);
    for (PlaylistFormat f : {PlaylistFormat::M3u, PlaylistFormat::Pls}) {
        SCOPED_TRACE(f == PlaylistFormat::M3u ? "M3U" : "PLS");
        // Written against one folder and read against another, so an entry that came out relative
        // would not match.
        const std::optional<PlaylistEntries> back = ReadPlaylist(FormatPlaylist(f, entries, "/cwd", titles), "/x");
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->entries, entries);
        EXPECT_TRUE(back->skipped.empty());
        // Stops here on a mismatch, since the loop below indexes both lists.
        ASSERT_EQ(back->titles.size(), titles.size());
        for (size_t i = 0; i < titles.size(); ++i) {
            // A row without a title goes out under its file name.
            const QByteArray file = entries[i].mid(entries[i].lastIndexOf('/') + 1);
            // The same fallback as for file names: "caf" followed by 0xE9 is not valid UTF-8, so
            // it is read as Latin-1 and expected as "café.mp3".
            const QString named =
                QUtf8StringView(file).isValidUtf8() ? QString::fromUtf8(file) : QString::fromLatin1(file);
            // Outer spaces do not survive the trip: "  spaced  " comes back as "spaced".
            const QString expected = (titles[i].isEmpty() ? named : titles[i]).trimmed();
            EXPECT_EQ(back->titles[i].toStdString(), expected.toStdString()) << i;
        }
    }
    // A line break would split an entry in a line-based list, and a null byte would end a path
    // early. The length 10 is given because the constructor would otherwise stop at that null. The
    // last name has PATH_MAX + 3 bytes, past the limit.
    for (const QByteArray& refused : {QByteArray("/m/Song\nTitle.mp3"), QByteArray("/m/a\rb.mp3"),
                                      QByteArray("/m/a\0b.mp3", 10), QByteArray("/m/" + QByteArray(PATH_MAX, 'L'))})
        EXPECT_FALSE(TakeName(refused, "/").Taken());
}
