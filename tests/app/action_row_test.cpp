// Adding files, and the action row in the playlist view: clear, remove,
// load and save.
#include <QDir>
#include <QApplication>
#include <QTest>
#include <unistd.h>

#include "accepted_names/accepted_audio.h"
#include "form_fixture.h"
#include "widgets/file_dialogs.h"

namespace {
// Drives the form through its own clicks and checks what reaches the user, the disk and the
// decoder. Each test writes Corvanel.pls first when it needs a playlist, because StartForm reads
// it, then queues an answer before the click that opens a file dialog. The results are read from
// the list box, from form->TrackPaths, from the status text in Label9, from the recorded boxes and
// from the log of decoder commands. Tests of the Clear, Del, Load and Save buttons call
// Label6Click first to get to the playlist view.
class ActionRow : public FormTest {
protected:
    // The list box gives the number of rows and TrackPaths gives their texts, so paths left over
    // beyond the last row do not show here. Tests that care compare Paths() or TrackPaths.Count()
    // as well.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < form->ListBox2->Count(); ++i) rows << form->TrackPaths.Text(i);
        return rows;
    }
    // Queues one accepted answer for the next file dialog, open or save alike. A dialog that finds
    // no answer queued counts as cancelled, so a test cancels by not calling this.
    void Answer(std::initializer_list<QByteArray> files) {
        FileDialogAnswer a;
        a.accepted = true;
        for (const QByteArray& f : files) a.files << f;
        dialogs->fileAnswers.push_back(a);
    }
    std::vector<QByteArray> Paths() const { return form->TrackPaths.Paths(); }
};
}  // namespace

TEST_F(ActionRow, OpenAddsAudioNamesInAnyLetterCaseAndSaysWhatItLeftOut) {
    StartForm();
    // Seven of the ten names are taken. "#/m/g.mp3" is left out although it ends in .mp3,
    // "/m.mp3/noext" has the extension only in its folder, and notes.txt is no audio file: that
    // makes the 3 in the status line.
    Answer({"/m/a.mp3", "/m/b.MP3", "/m/c.wav", "/m/d.Mp3", "/m/e.WAV", "/m/f.ogg", "#/m/g.mp3", "/m.mp3/noext",
            "/m/h.flac", "/m/notes.txt"});
    form->OpenClick(form.get());
    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(dialogs->fileRequests[0].filter, AudioFilesFilter());
    EXPECT_TRUE(dialogs->fileRequests[0].filter.startsWith("All Valid Files |*.mp3;*.wav;*.flac;"));
    EXPECT_TRUE(dialogs->fileRequests[0].allowMultiSelect);
    EXPECT_EQ(Paths(), (std::vector<QByteArray>{"/m/a.mp3", "/m/b.MP3", "/m/c.wav", "/m/d.Mp3", "/m/e.WAV", "/m/f.ogg",
                                                "/m/h.flac"}));
    EXPECT_EQ(Rows(),
              (QStringList{"1. a.mp3", "2. b.MP3", "3. c.wav", "4. d.Mp3", "5. e.WAV", "6. f.ogg", "7. h.flac"}));
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
    EXPECT_EQ(form->Label6->FontColor(), clLime);
    // The names left out are told in the status line, not in a box.
    EXPECT_EQ(form->Label9->Caption(), "3 names skipped: not audio files");
    EXPECT_TRUE(dialogs->boxes.empty());
    // Adding files to an empty playlist selects the first row but opens no input.
    EXPECT_TRUE(CommandsMatching("input_open").empty());
}

TEST_F(ActionRow, OpenContinuesNumberingAndCancelChangesNothing) {
    WriteProgramFile("Corvanel.pls", "/a.mp3\r\n/b.mp3\r\n/c.mp3\r\n");
    StartForm();
    // A row other than 0, so that a cancelled dialog that still moved the selection would be
    // noticed.
    form->ListBox2->SetItemIndex(2);
    const QString status = form->Label9->Caption();
    form->OpenClick(form.get());  // cancelled
    EXPECT_EQ(form->ListBox2->ItemIndex(), 2);
    EXPECT_EQ(form->Label6->FontColor(), 0);
    EXPECT_EQ(form->Label9->Caption(), status);

    // An accepted dialog counts even when it adds nothing: the selection goes to row 0 and Label6
    // turns lime, while the three paths stay as they are.
    Answer({"/x/only.txt"});
    form->OpenClick(form.get());
    EXPECT_EQ(Paths().size(), 3u);
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
    EXPECT_EQ(form->Label6->FontColor(), clLime);
    EXPECT_EQ(form->Label9->Caption(), "1 name skipped: not an audio file");

    // The same file twice gives two rows with numbers of their own, 4 and 5: duplicates are not
    // merged.
    Answer({"/x/d.mp3", "/x/d.mp3"});
    form->OpenClick(form.get());
    EXPECT_EQ(Rows(), (QStringList{"1. a.mp3", "2. b.mp3", "3. c.mp3", "4. d.mp3", "5. d.mp3"}));
}

TEST_F(ActionRow, ChoosingFilesMovesTheCurrentFolder) {
    StartForm();
    const QByteArray before = CurrentDir();
    Answer({QFile::encodeName(dir.path()) + "/song.mp3"});
    form->OpenClick(form.get());
    // Both sides are made canonical, since the temporary folder may be reached through a symbolic
    // link and the two spellings would then differ.
    EXPECT_EQ(QDir(QFile::decodeName(CurrentDir())).canonicalPath(), QDir(dir.path()).canonicalPath());
    // No answer is queued, so this dialog is cancelled; it is opened only to record the folder it
    // starts in.
    form->OpenClick(form.get());
    EXPECT_EQ(dialogs->fileRequests.back().initialDir, QFile::decodeName(CurrentDir()));
    // The current folder belongs to the whole process, so it is put back for the tests that run
    // after this one. The checks above are EXPECTs, which do not end the test when they fail, so
    // this line is still reached.
    ASSERT_EQ(::chdir(before.constData()), 0);
}

TEST_F(ActionRow, RemovalKeepsNumbersAndLaterRowsContinueFromTheCount) {
    WriteProgramFile("Corvanel.pls", "/a.mp3\r\n/b.mp3\r\n/c.mp3\r\n");
    StartForm();
    form->Label6Click(form.get());
    form->PlayTrackAt(1);
    // Reading the log also empties it. What PlayTrackAt sent is dropped here, so the check after
    // the removal sees only what the removal sent.
    Commands();
    form->Del->Click();
    EXPECT_EQ(Rows(), (QStringList{"1. a.mp3", "3. c.mp3"}));
    EXPECT_EQ(Paths(), (std::vector<QByteArray>{"/a.mp3", "/c.mp3"}));
    EXPECT_EQ(form->ListBox2->ItemIndex(), -1);
    // The cursor override must be undone on both ways through the click, with a row removed and
    // with nothing selected.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The removed track plays on: nothing is sent to the decoder.
    EXPECT_TRUE(Commands().empty());
    // A second click with nothing selected removes nothing.
    form->Del->Click();
    EXPECT_EQ(Rows().size(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Answer({"/x.mp3"});
    form->OpenClick(form.get());
    // A new row is numbered from the count, not from the last number: two rows are left, so x.mp3
    // becomes 3 and stands after "3. c.mp3".
    EXPECT_EQ(Rows().back(), "3. x.mp3");
    // Next after the playing track was removed plays the first track.
    Commands();
    form->GradBtn4->Click();
    EXPECT_EQ(Commands(), std::vector<std::string>{"input_open /a.mp3"});
}

TEST_F(ActionRow, ClearEmptiesThePlaylistInThePlaylistView) {
    WriteProgramFile("Corvanel.pls", "/a.mp3\r\n/b.mp3\r\n");
    StartForm();
    form->Label6Click(form.get());
    const QString status = form->Label9->Caption();
    Commands();
    form->Clear->Click();
    EXPECT_EQ(form->ListBox2->Count(), 0);
    // Checked apart from the list box, because the rows and their paths are two lists that must be
    // emptied together.
    EXPECT_EQ(form->TrackPaths.Count(), 0);
    EXPECT_EQ(form->Label9->Caption(), status);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ActionRow, SaveNeedsTwoSongsAndWritesTheFormatItsExtensionNames) {
    WriteProgramFile("Corvanel.pls", "/a b/one.mp3\r\n");
    StartForm();
    form->Label6Click(form.get());
    form->Save->Click();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "To save a playlist, you need a minimum of two songs.");
    EXPECT_TRUE(dialogs->fileRequests.empty());

    // The byte \xff cannot occur in UTF-8, so this name survives only if paths are kept and
    // written as bytes, without a round trip through text.
    Answer({"/m/caf\xc3\xa9 \xff.mp3"});
    form->OpenClick(form.get());
    const QByteArray m3u =
        "#EXTM3U\n#EXTINF:-1,one.mp3\n/a b/one.mp3\n#EXTINF:-1,caf\xc3\xa9 \xff.mp3\n/m/caf\xc3\xa9 \xff.mp3\n";
    // The extension picks the format in any letter case, and .m3u8 gets the same content as .m3u.
    // An extension that names no format, .lst here, gets the bare paths, one to a line ending in
    // CRLF.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"mine.m3u", m3u},
        {"mine.M3U8", m3u},
        {"Corvanel.Pls",
         "[playlist]\nFile1=/a b/one.mp3\nTitle1=one.mp3\nLength1=-1\n"
         "File2=/m/caf\xc3\xa9 \xff.mp3\nTitle2=caf\xc3\xa9 \xff.mp3\nLength2=-1\n"
         "NumberOfEntries=2\nVersion=2\n"},
        {"mine.lst", "/a b/one.mp3\r\n/m/caf\xc3\xa9 \xff.mp3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer({ProgramPath(c.name)});
        form->Save->Click();
        const FileDialogRequest& r = dialogs->fileRequests.back();
        EXPECT_TRUE(r.save);
        // The proposed name stays the same in each round; it does not follow the name saved
        // before.
        EXPECT_EQ(r.fileName, "Corvanel.Pls");
        EXPECT_EQ(r.filter, "All playlist(*.Pls)|*.Pls|M3U playlist(*.m3u)|*.m3u");
        EXPECT_TRUE(r.overwritePrompt);
        EXPECT_EQ(r.defaultExt, "*.Pls;*.M3u");
        EXPECT_EQ(ReadProgramFile(c.name), c.content);
    }
    // Still the one box from the refused first save: none of the four saves added another.
    EXPECT_EQ(dialogs->boxes.size(), 1u);
}

TEST_F(ActionRow, LoadReadsTheListsOtherPlayersWrite) {
    WriteProgramFile("Corvanel.pls", "/1.mp3\r\n/2.mp3\r\n/3.mp3\r\n/4.mp3\r\n/5.mp3\r\n");
    // One entry of each kind: an absolute path with a title, a relative path without one, and a
    // picture to be left out.
    WriteProgramFile("other.m3u", "#EXTM3U\n#EXTINF:12,X - Y\n/music/x y.mp3\nsub/z.ogg\n/music/cover.jpg\n");
    StartForm();
    form->Label6Click(form.get());
    Answer({ProgramPath("other.m3u")});
    form->Load->Click();
    EXPECT_EQ(dialogs->fileRequests.back().filter,
              "All playlists|*.pls;*.m3u;*.m3u8;*.xspf|Playlist *.Pls|*.Pls|Playlist *.m3u|*.m3u;*.m3u8|"
              "Playlist *.xspf|*.xspf");
    EXPECT_EQ(Rows(), (QStringList{"1. x y.mp3", "2. z.ogg"}));
    // The relative entry is resolved against the folder of the list file, not the current folder.
    EXPECT_EQ(Paths(), (std::vector<QByteArray>{"/music/x y.mp3", ProgramPath("sub/z.ogg")}));
    // A title belongs only to the entry right after its #EXTINF line, so the second is empty. The
    // rows show file names even where a title is known.
    EXPECT_EQ(form->TrackPaths.ListTitles(), (std::vector<QString>{"X - Y", ""}));
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
    EXPECT_EQ(form->Label6->FontColor(), clLime);
    EXPECT_EQ(form->Label9->Caption(), "1 name skipped: not an audio file");
    EXPECT_TRUE(dialogs->boxes.empty());
}

TEST_F(ActionRow, LoadRefusesWhatIsNoListAndKeepsThePlaylist) {
    WriteProgramFile("Corvanel.pls", "/1.mp3\r\n/2.mp3\r\n");
    // The length is given because the data holds zero bytes; without it the array would end at the
    // first one, after 6 of the 24 bytes.
    WriteProgramFile("song.wav", QByteArray("RIFF\x24\x08\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0", 24));
    StartForm();
    form->Label6Click(form.get());
    const QString status = form->Label9->Caption();
    Answer({ProgramPath("song.wav")});
    form->Load->Click();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, QString(ProgramPath("song.wav")) + " is not a playlist.");
    EXPECT_EQ(Rows(), (QStringList{"1. 1.mp3", "2. 2.mp3"}));
    EXPECT_EQ(Paths(), (std::vector<QByteArray>{"/1.mp3", "/2.mp3"}));
    EXPECT_EQ(form->Label9->Caption(), status);
    // What is kept is what the exit saves.
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/1.mp3\r\n/2.mp3\r\n"));
}

TEST_F(ActionRow, LoadOfAnUnreadableFileKeepsThePlaylist) {
    WriteProgramFile("Corvanel.pls", "/1.mp3\r\n/2.mp3\r\n");
    StartForm();
    form->Label6Click(form.get());
    // This file is never written, so reading it fails.
    Answer({ProgramPath("gone.pls")});
    form->Load->Click();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Cannot open file " + QString(ProgramPath("gone.pls")) + ".");
    EXPECT_EQ(Rows(), (QStringList{"1. 1.mp3", "2. 2.mp3"}));
}

TEST_F(ActionRow, SaveToAnUnwritablePlaceReportsAndKeepsThePlaylist) {
    WriteProgramFile("Corvanel.pls", "/1.mp3\r\n/2.mp3\r\n");
    WriteProgramFile("plainfile", "x");
    StartForm();
    form->Label6Click(form.get());
    // A path below a regular file cannot be created by any user, whereas a folder without write
    // permission would not stop root.
    Answer({ProgramPath("plainfile") + "/list.pls"});
    form->Save->Click();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Cannot create file " + QString(ProgramPath("plainfile")) + "/list.pls.");
    EXPECT_EQ(form->TrackPaths.Count(), 2);
}

// A list with no track in it never replaces the playlist: the box says why,
// in one wording for every format whose entries are all left out.
TEST_F(ActionRow, LoadOfAListWithNoTrackKeepsThePlaylistAndSaysWhy) {
    QByteArray ten;
    for (int i = 1; i <= 10; ++i) ten += "/m/" + QByteArray::number(i) + ".mp3\r\n";
    const char* const xspfHead = "<?xml version=\"1.0\"?><playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">";
    // The first two lists have no entries at all and are called empty. The others have entries
    // that are all left out, so the box gives their count and the reason; each line of the letter
    // counts as one name.
    const struct {
        const char* name;
        QByteArray content;
        QString box;
    } cases[] = {
        {"emptyplaylist.pls", "\n", "%1 is an empty playlist."},
        {"header.m3u", "#EXTM3U\n", "%1 is an empty playlist."},
        {"pictures.m3u", "#EXTM3U\n/m/cover.jpg\n", "Nothing playable in %1: 1 name skipped: not an audio file."},
        {"pictures.xspf",
         QByteArray(xspfHead) + "<trackList><track><location>cover.jpg</location></track></trackList></playlist>",
         "Nothing playable in %1: 1 name skipped: not an audio file."},
        {"letter.txt", "Dear reader,\nthis is a letter.\n",
         "Nothing playable in %1: 2 names skipped: not audio files."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since the form reads it at its start and writes it again
        // when it closes.
        WriteProgramFile("Corvanel.pls", ten);
        WriteProgramFile(c.name, c.content);
        StartForm();
        dialogs->boxes.clear();
        form->Label6Click(form.get());
        // A load that succeeds selects row 0, so row 4 still being selected afterwards shows that
        // the refused one did not touch the list.
        form->ListBox2->SetItemIndex(4);
        Answer({ProgramPath(c.name)});
        form->Load->Click();
        ASSERT_EQ(dialogs->boxes.size(), 1u);
        EXPECT_EQ(dialogs->boxes[0].text, c.box.arg(QString(ProgramPath(c.name))));
        EXPECT_EQ(form->ListBox2->Count(), 10);
        EXPECT_EQ(form->ListBox2->ItemIndex(), 4);
        CloseForm();
        EXPECT_EQ(ReadProgramFile("Corvanel.pls"), ten);
        form.reset();
    }
}

TEST_F(ActionRow, LoadLeavesOutEntriesNoPathCanBe) {
    QByteArray m3u = "#EXTM3U\n";
    // Each name is a little over 10 MiB, far beyond the 4096 bytes Linux allows for a path. They
    // end in .mp3, so the reason told must be that they are not file names, not that they are not
    // audio.
    for (int i = 0; i < 5; ++i) m3u += "/m/" + QByteArray(10 * 1024 * 1024, 'x') + ".mp3\n";
    m3u += "/m/short.mp3\n";
    WriteProgramFile("huge.m3u", m3u);
    StartForm();
    form->Label6Click(form.get());
    Answer({ProgramPath("huge.m3u")});
    form->Load->Click();
    EXPECT_TRUE(dialogs->boxes.empty());
    EXPECT_EQ(Rows(), QStringList{"1. short.mp3"});
    EXPECT_EQ(form->Label9->Caption(), "5 names skipped: not file names");
    CloseForm();
    // The minimum of two songs holds for the Save button only; the exit writes a playlist of one
    // track too.
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), "/m/short.mp3\r\n");
}
