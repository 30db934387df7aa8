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

TEST(ParseCommandLine, ItemsOptionsAndAddresses) {
    using A = TCommandLine::Action;
    struct Case {
        Items args;
        A what;
        Items items;
        Items refused;
    };
    const Case cases[] = {
        {{}, A::Start, {}, {}},
        {{"song.mp3"}, A::Start, {"/work/dir/song.mp3"}, {}},
        {{"./a b.mp3", "../up.wav"}, A::Start, {"/work/dir/a b.mp3", "/work/dir/../up.wav"}, {}},
        {{"/abs/x.mp3"}, A::Start, {"/abs/x.mp3"}, {}},
        {{"file:///music/caf%C3%A9%20one.mp3"}, A::Start, {"/music/caf\xc3\xa9 one.mp3"}, {}},
        {{"file://localhost/m/%E9.mp3"}, A::Start, {"/m/\xe9.mp3"}, {}},
        {{"file://elsewhere/m/a.mp3"}, A::Start, {}, {"file://elsewhere/m/a.mp3"}},
        {{"http://radio.example/live", "HTTPS://r.example/a"},
         A::Start,
         {"http://radio.example/live", "HTTPS://r.example/a"},
         {}},
        {{"ftp://host/a.mp3", "rtsp://h/s"}, A::Start, {}, {"ftp://host/a.mp3", "rtsp://h/s"}},
        {{"--help"}, A::Help, {}, {}},
        {{"--version", "a.mp3"}, A::Version, {"/work/dir/a.mp3"}, {}},
        {{"--", "--help", "-x.mp3"}, A::Start, {"/work/dir/--help", "/work/dir/-x.mp3"}, {}},
        {{"-"}, A::Start, {"/work/dir/-"}, {}},
        {{"a.mp3", "-v"}, A::Usage, {"/work/dir/a.mp3"}, {}},
        {{"--helpme"}, A::Usage, {}, {}},
        {{"not\xff"
          "utf8.mp3"},
         A::Start,
         {"/work/dir/not\xff"
          "utf8.mp3"},
         {}},
    };
    for (const Case& c : cases) {
        QByteArray name;
        for (const QByteArray& a : c.args) name += a + " ";
        SCOPED_TRACE(name.toStdString());
        const TCommandLine line = ParseCommandLine(c.args, "/work/dir");
        EXPECT_EQ(line.What, c.what);
        EXPECT_EQ(line.Items, c.items);
        EXPECT_EQ(line.Refused, c.refused);
    }
    EXPECT_EQ(ParseCommandLine({"a", "-q", "b"}, "/").BadOption, QByteArray("-q"));
}

namespace {
class OpenedArguments : public FormTest {
protected:
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < form->ListBox2->Count(); ++i) rows << form->TrackPaths.Text(i);
        return rows;
    }
};
}  // namespace

TEST_F(OpenedArguments, FilesAreAppendedAsOpenFilesDoesAndTheFirstPlays) {
    WriteProgramFile("Corvanel.pls", "/m/saved.mp3\r\n");
    StartForm();
    Commands();
    const Items lines = OpenArguments(*form, {"/m/b.jpg", "/m/c.mp3", "/m/d.FLAC", "/m/notes.txt"});
    EXPECT_EQ(Rows(), (QStringList{"1. saved.mp3", "2. c.mp3", "3. d.FLAC"}));
    // The saved track was opened at start; the first given file now plays.
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /m/c.mp3"});
    EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
    EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "2. c.mp3");
    EXPECT_EQ(form->Label6->FontColor(), clLime);
    // The status line says what was left out, as after Open Files.
    EXPECT_EQ(form->Label9->Caption(), "2 names skipped: not audio files");
    EXPECT_EQ(lines, (Items{"not an audio file the player takes: /m/b.jpg",
                            "not an audio file the player takes: /m/notes.txt"}));
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/m/saved.mp3\r\n/m/c.mp3\r\n/m/d.FLAC\r\n"));
}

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
        fake_xa_reset();
        StartForm();
        Commands();
        EXPECT_EQ(OpenArguments(*form, c.items).size(), c.lines);
        EXPECT_EQ(CommandsMatching("input_open"), c.opened);
        EXPECT_EQ(form->TextListBox1->Visible(), c.streamInformation);
        form.reset();
    }
}

TEST_F(OpenedArguments, AFolderGivesItsAudioFilesSortedByPath) {
    QTemporaryDir music;
    const QByteArray root = QFile::encodeName(music.path());
    for (const char* file : {"b/2.mp3", "b/1.wav", "a.mp3", "b/c/0.mp3", "cover.jpg", "B.mp3"}) {
        const QString path = music.path() + "/" + file;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    StartForm();
    Commands();
    // Nothing is said of what a folder holds besides audio.
    EXPECT_TRUE(OpenArguments(*form, {root}).empty());
    EXPECT_EQ(form->TrackPaths.Paths(),
              (Items{root + "/B.mp3", root + "/a.mp3", root + "/b/1.wav", root + "/b/2.mp3", root + "/b/c/0.mp3"}));
    EXPECT_EQ(CommandsMatching("input_open"),
              std::vector<std::string>{"input_open " + (root + "/B.mp3").toStdString()});
}
