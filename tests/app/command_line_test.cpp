// The command line: what a start is asked to open, and what the window does
// with it.
#include <QDir>
#include <QFile>

#include "command_line/command_line.h"
#include "command_line/open_arguments.h"
#include "form_fixture.h"

namespace {
using Items = std::vector<QByteArray>;
}

// The working directory is an argument, so the table needs no window and no files. A plain name
// gets "/work/dir/" in front without being tidied, so "../up.wav" keeps its dots. A local file URL
// is percent-decoded to raw bytes: %C3%A9 gives the two bytes c3 a9, and %E9 the single byte e9,
// which is not valid UTF-8. That is why items are compared as QByteArray.
TEST(ParseCommandLine, ItemsOptionsAndAddresses) {
    using A = TCommandLine::Action;
    // Items are checked whatever the action is: "--version a.mp3" still yields the joined path
    // beside A::Version.
    struct Case {
        Items args;
        A what;
        Items items;
    };
    // What the player cannot take is handed on as it was made out, for the
    // player to refuse and count.
    const Case cases[] = {
        {{}, A::Start, {}},
        {{"song.mp3"}, A::Start, {"/work/dir/song.mp3"}},
        {{"./a b.mp3", "../up.wav"}, A::Start, {"/work/dir/a b.mp3", "/work/dir/../up.wav"}},
        {{"/abs/x.mp3"}, A::Start, {"/abs/x.mp3"}},
        {{"file:///music/caf%C3%A9%20one.mp3"}, A::Start, {"/music/caf\xc3\xa9 one.mp3"}},
        {{"file://localhost/m/%E9.mp3"}, A::Start, {"/m/\xe9.mp3"}},
        {{"file://elsewhere/m/a.mp3"}, A::Start, {"file://elsewhere/m/a.mp3"}},
        {{"http://radio.example/live", "HTTPS://r.example/a"},
         A::Start,
         {"http://radio.example/live", "HTTPS://r.example/a"}},
        {{"ftp://host/a.mp3", "rtsp://h/s"}, A::Start, {"ftp://host/a.mp3", "rtsp://h/s"}},
        {{"Song\nTitle.mp3"}, A::Start, {"/work/dir/Song\nTitle.mp3"}},
        {{"file:///m/a%0Ab.mp3"}, A::Start, {"/m/a\nb.mp3"}},
        {{"--help"}, A::Help, {}},
        {{"--version", "a.mp3"}, A::Version, {"/work/dir/a.mp3"}},
        {{"--", "--help", "-x.mp3"}, A::Start, {"/work/dir/--help", "/work/dir/-x.mp3"}},
        {{"-"}, A::Start, {"/work/dir/-"}},
        {{"a.mp3", "-v"}, A::Usage, {"/work/dir/a.mp3"}},
        {{"--helpme"}, A::Usage, {}},
        {{"not\xff"
          "utf8.mp3"},
         A::Start,
         {"/work/dir/not\xff"
          "utf8.mp3"}},
    };
    for (const Case& c : cases) {
        QByteArray name;
        // The joined arguments name the failing case in the trace, since the table has no field
        // for a title.
        for (const QByteArray& a : c.args) name += a + " ";
        SCOPED_TRACE(name.toStdString());
        const TCommandLine line = ParseCommandLine(c.args, "/work/dir");
        EXPECT_EQ(line.What, c.what);
        EXPECT_EQ(line.Items, c.items);
    }
    // The refused option is kept as it was typed, even with items on both sides of it.
    EXPECT_EQ(ParseCommandLine({"a", "-q", "b"}, "/").BadOption, QByteArray("-q"));
}

namespace {
class OpenedArguments : public FormTest {
protected:
    // The count comes from the list box and the texts from TrackPaths, so a box that fell behind
    // the paths would shorten the result and fail the comparison.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < form->ListBox2->Count(); ++i) rows << form->TrackPaths.Text(i);
        return rows;
    }
};
}  // namespace

TEST_F(OpenedArguments, FilesAreAppendedAsOpenFilesDoesAndTheFirstPlays) {
    // The list file has to exist before StartForm, which reads the saved rows from it.
    WriteProgramFile("Corvanel.pls", "/m/saved.mp3\r\n");
    StartForm();
    // The result is dropped on purpose: this empties the log of what the start itself sent, so the
    // later check sees only the opens that OpenArguments caused.
    Commands();
    const Items lines = OpenArguments(*form, {"/m/b.jpg", "/m/c.mp3", "/m/d.FLAC", "/m/notes.txt"});
    EXPECT_EQ(Rows(), (QStringList{"1. saved.mp3", "2. c.mp3", "3. d.FLAC"}));
    // The saved track was opened at start; the first given file now plays.
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /m/c.mp3"});
    // The index counts from zero and the caption from one: the saved track is row 0, so c.mp3 is
    // index 1 and "2.".
    EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
    EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "2. c.mp3");
    EXPECT_EQ(form->Label6->FontColor(), clLime);
    // The status line says what was left out, as after Open Files.
    EXPECT_EQ(form->Label9->Caption(), "2 names skipped: not audio files");
    // The returned lines name each refused item by its full path, in the order given, where the
    // status line only counts them.
    EXPECT_EQ(lines, (Items{"not an audio file the player takes: /m/b.jpg",
                            "not an audio file the player takes: /m/notes.txt"}));
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/m/saved.mp3\r\n/m/c.mp3\r\n/m/d.FLAC\r\n"));
}

// A refused item is passed over when choosing what plays, so after a.txt the address is opened. An
// address behind something already chosen to play is not opened and costs one returned line, while
// a file behind an address costs none.
TEST_F(OpenedArguments, WhatPlaysIsTheFirstItem) {
    struct Case {
        Items items;
        std::vector<std::string> opened;
        bool streamInformation;
        size_t lines;
    };
    const Case cases[] = {
        {{"http://r.example/a", "/m/a.mp3"}, {"input_open http://r.example/a"}, true, 0},
        {{"/m/a.mp3", "http://r.example/a"}, {"input_open /m/a.mp3"}, false, 1},
        {{"/m/a.txt", "http://r.example/a"}, {"input_open http://r.example/a"}, true, 1},
        {{"http://r.example/a", "https://r.example/b"}, {"input_open http://r.example/a"}, true, 1},
        {{"/m/a.txt"}, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.front().toStdString());
        // The fake decoder outlives the form, so it is reset before each new window; otherwise one
        // case's state could reach the next.
        fake_xa_reset();
        StartForm();
        Commands();
        EXPECT_EQ(OpenArguments(*form, c.items).size(), c.lines);
        EXPECT_EQ(CommandsMatching("input_open"), c.opened);
        EXPECT_EQ(form->TextListBox1->Visible(), c.streamInformation);
        form.reset();
    }
}

// Case does not count in the order, and a folder is sorted among the files by its own name: b/
// comes after a.mp3 and before B.mp3. The files are created empty, so being taken as audio rests
// on the name alone.
TEST_F(OpenedArguments, AFolderGivesItsAudioFilesFolderByFolder) {
    QTemporaryDir music;
    const QByteArray root = QFile::encodeName(music.path());
    for (const char* file : {"b/2.mp3", "b/1.wav", "a.mp3", "b/c/0.mp3", "cover.jpg", "B.mp3"}) {
        const QString path = music.path() + "/" + file;
        // The parent folder must exist before the file can be opened for writing; for names at the
        // top level mkpath finds it there already.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    StartForm();
    Commands();
    // Nothing is said of what a folder holds besides audio.
    EXPECT_TRUE(OpenArguments(*form, {root}).empty());
    EXPECT_EQ(form->TrackPaths.Paths(),
              (Items{root + "/a.mp3", root + "/b/1.wav", root + "/b/2.mp3", root + "/b/c/0.mp3", root + "/B.mp3"}));
    EXPECT_EQ(CommandsMatching("input_open"),
              std::vector<std::string>{"input_open " + (root + "/a.mp3").toStdString()});
}

// Every name goes through the one intake rule in the player that opens it:
// whatever a start was given, by the shell or over the bus, the player
// refuses what no list could keep and counts it in the status line.
TEST_F(OpenedArguments, NamesNoListCouldKeepAreRefusedAndCounted) {
    struct Case {
        const char* what;
        QByteArray item;
        QByteArray line;
        QString status;
    };
    // The size is 3 + 5000 + 4 = 5007 bytes. The returned line quotes only the first 300 of them
    // and then gives the full size, so one long name cannot flood the output.
    const QByteArray huge = "/m/" + QByteArray(5000, 'x') + ".mp3";
    const Case cases[] = {
        {"a line break", "/m/Song\nTitle.mp3", "not a name a file can have: /m/Song\nTitle.mp3",
         "1 name skipped: not a file name"},
        {"a lone CR", "/m/t5.mp3\r/etc/evil.mp3", "not a name a file can have: /m/t5.mp3\r/etc/evil.mp3",
         "1 name skipped: not a file name"},
        {"a file URL decoding to one", "file:///m/a%0Ab.mp3", "not a name a file can have: /m/a\nb.mp3",
         "1 name skipped: not a file name"},
        {"beyond the path limit", huge, "not a name a file can have: " + huge.left(300) + "... (5007 bytes)",
         "1 name skipped: not a file name"},
        {"a stream address with a header in it", "http://r.example/a\r\nX: 1",
         "not a name a file can have: http://r.example/a\r\nX: 1", "1 name skipped: not a file name"},
        {"ftp", "ftp://host/a.mp3", "not a local file or a stream address: ftp://host/a.mp3",
         "1 name skipped: not a local file or stream"},
        {"another host's file", "file://nas/m/a.mp3", "not a local file or a stream address: file://nas/m/a.mp3",
         "1 name skipped: not a local file or stream"},
        {"a relative path", "a.mp3", "not an absolute path: a.mp3", "1 name skipped: not an absolute path"},
        {"javascript", "javascript:alert(1)", "not an absolute path: javascript:alert(1)",
         "1 name skipped: not an absolute path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake_xa_reset();
        WriteProgramFile("Corvanel.pls", "/m/saved.mp3\r\n");
        StartForm();
        Commands();
        // The good file behind each refused item shows that a refusal does not end the intake: it
        // is still appended, and it is what plays.
        EXPECT_EQ(OpenArguments(*form, {c.item, "/m/good.mp3"}), Items{c.line});
        EXPECT_EQ(form->TrackPaths.Paths(), (Items{"/m/saved.mp3", "/m/good.mp3"}));
        EXPECT_EQ(form->Label9->Caption(), c.status);
        EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /m/good.mp3"});
        CloseForm();
        // The list file keeps one path per line, so a name with a line break in it could come back
        // as two rows at the next start.
        EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/m/saved.mp3\r\n/m/good.mp3\r\n"));
        form.reset();
    }
}

namespace {
class ListsToOpen : public OpenedArguments {
protected:
    // Returns the full path because OpenArguments refuses a relative name.
    QByteArray Write(const char* name, const QByteArray& content) {
        WriteProgramFile(name, content);
        return ProgramPath(name);
    }
};
}  // namespace

TEST_F(ListsToOpen, AListFileGivesItsEntriesAsLoadReadsThem) {
    WriteProgramFile("Corvanel.pls", "/m/saved.mp3\r\n");
    // The relative entry sub/a.mp3 is taken from the folder the list lies in, not from the working
    // directory. It need not exist to become a row.
    const QByteArray m3u = Write("list.m3u",
                                 "#EXTM3U\n#EXTINF:-1,Radio One\nhttp://r.example/one\n#EXTINF:200,A Song\nsub/a.mp3\n"
                                 "/m/cover.jpg\n");
    const QByteArray pls = Write("more.PLS", "[playlist]\nFile1=/m/b.ogg\nTitle1=Bee\nNumberOfEntries=1\n");
    StartForm();
    Commands();
    // Unlike a picture given directly, cover.jpg inside a list brings no returned line; it shows
    // up only in the status line's count.
    EXPECT_EQ(OpenArguments(*form, {m3u, pls}), Items{});
    EXPECT_EQ(form->TrackPaths.Paths(),
              (Items{"/m/saved.mp3", "http://r.example/one", ProgramPath("sub/a.mp3"), "/m/b.ogg"}));
    EXPECT_EQ(form->Label9->Caption(), "1 name skipped: not an audio file");
    // The first entry plays, a stream row as any other.
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open http://r.example/one"});
}

// A station's address names a server; the row and the title line show what
// the list calls it, as its characters. A file's row shows its name.
TEST_F(ListsToOpen, StreamRowsShowTheTitlesTheirListsGive) {
    WriteProgramFile("Corvanel.pls", "/m/saved.mp3\r\n");
    // The tab and the control character U+009B (bytes c2 9b) each become a space in the title,
    // while the angle brackets stay as plain characters.
    const QByteArray m3u = Write("list.m3u",
                                 "#EXTM3U\n#EXTINF:-1,<b>Radio</b>\tOne\xc2\x9b[0m\nhttp://r.example:8000/one\n"
                                 "#EXTINF:200,A Song\n/m/a.mp3\nhttp://r.example/untitled\n");
    StartForm();
    Commands();
    EXPECT_EQ(OpenArguments(*form, {m3u}), Items{});
    // Reads the rows from the view's model, so the check covers the text the list really shows and
    // not just what TrackPaths holds.
    QAbstractItemModel* shown = form->ListBox2->View()->model();
    QStringList rows;
    for (int i = 0; i < shown->rowCount(); ++i) rows << shown->index(i, 0).data().toString();
    EXPECT_EQ(rows, (QStringList{"1. saved.mp3", "2. <b>Radio</b> One [0m", "3. a.mp3", "4. untitled"}));
    // The title of a file is kept here although its row shows "a.mp3"; an entry without a title
    // has an empty string, and its row falls back to the end of the address.
    EXPECT_EQ(form->TrackPaths.ListTitles(), (std::vector<QString>{"", "<b>Radio</b> One [0m", "A Song", ""}));
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open http://r.example:8000/one"});
    EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "2. <b>Radio</b> One [0m");
    // The titles go with the rows into a saved list.
    form->Label6Click(form.get());
    FileDialogAnswer save;
    save.accepted = true;
    save.files << ProgramPath("saved.m3u");
    // The answer must be queued before the click, which takes it in place of a real dialog.
    dialogs->fileAnswers.push_back(save);
    form->Save->Click();
    // Entries without a title are written with the name their row shows. Each length is written as
    // -1, so the 200 that the opened list gave for "A Song" is not carried over.
    EXPECT_EQ(ReadProgramFile("saved.m3u"),
              "#EXTM3U\n#EXTINF:-1,saved.mp3\n/m/saved.mp3\n#EXTINF:-1,<b>Radio</b> One [0m\n"
              "http://r.example:8000/one\n#EXTINF:-1,A Song\n/m/a.mp3\n#EXTINF:-1,untitled\n"
              "http://r.example/untitled\n");
}

TEST_F(ListsToOpen, AListThatGivesNothingLeavesThePlaylistAndSaysWhy) {
    struct Case {
        const char* name;
        QByteArray content;
        QString status;
    };
    // The last content holds zero bytes, so its length of 16 is passed explicitly; taken as a
    // plain C string it would end after six bytes.
    const Case cases[] = {
        {"emptyplaylist.pls", "\n", "emptyplaylist.pls is an empty playlist"},
        {"pictures.m3u", "#EXTM3U\n/m/cover.jpg\n",
         "Nothing playable in pictures.m3u: 1 name skipped: not an audio file"},
        {"song.xspf", QByteArray("RIFF\x24\x08\0\0WAVEfmt ", 16), "song.xspf is not a playlist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_xa_reset();
        WriteProgramFile("Corvanel.pls", "/m/1.mp3\r\n/m/2.mp3\r\n");
        StartForm();
        Commands();
        const QByteArray path = Write(c.name, c.content);
        // The returned line is the status text with the bare file name replaced by the full path,
        // so the expectation is derived from c.status.
        EXPECT_EQ(OpenArguments(*form, {path}), Items{c.status.toUtf8().replace(c.name, path)});
        EXPECT_EQ(form->TrackPaths.Paths(), (Items{"/m/1.mp3", "/m/2.mp3"}));
        EXPECT_EQ(form->ListBox2->Count(), 2);
        EXPECT_EQ(form->Label9->Caption(), c.status);
        // The saved tracks are left alone too: a list that yields nothing must not restart one of
        // them, and the reason goes to the status line without a message box.
        EXPECT_TRUE(CommandsMatching("input_open").empty());
        EXPECT_TRUE(dialogs->boxes.empty());
        form.reset();
    }
}

// Runs of digits compare as numbers, with leading zeros and case ignored: track2, Track3, TRACK08,
// track10. Folder names follow the same rule, so "disc 9" precedes "disc 10".
TEST_F(OpenedArguments, FolderNamesAreInTheOrderAFileManagerShows) {
    QTemporaryDir music;
    const QByteArray root = QFile::encodeName(music.path());
    for (const char* file : {"TRACK08.MP3", "track01.mp3", "track10.mp3", "track2.mp3", "Track3.flac", "b/2.mp3",
                             "B.mp3", "a.mp3", "10 ten.mp3", "9 nine.mp3", "disc 10/1.mp3", "disc 9/1.mp3"}) {
        const QString path = music.path() + "/" + file;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    StartForm();
    EXPECT_TRUE(OpenArguments(*form, {root}).empty());
    Items names;
    // Cuts off the temporary folder and the slash after it, as that path differs from run to run.
    for (const QByteArray& p : form->TrackPaths.Paths()) names.push_back(p.mid(root.size() + 1));
    EXPECT_EQ(names, (Items{"9 nine.mp3", "10 ten.mp3", "a.mp3", "b/2.mp3", "B.mp3", "disc 9/1.mp3", "disc 10/1.mp3",
                            "track01.mp3", "track2.mp3", "Track3.flac", "TRACK08.MP3", "track10.mp3"}));
}
