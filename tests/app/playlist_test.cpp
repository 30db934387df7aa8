// The playlist: the list file at start and exit, rows and their numbers,
// PlayTrackAt's wrap, Next, Previous and the double click.
#include <QSignalSpy>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include "form_fixture.h"
#include "list_saving/list_saver.h"

namespace {
// Runs the playlist from its saved file through playing, browsing and editing back to the file. A
// test writes the list, starts the form, answers its opens as the decoder would, and looks at
// rows, titles and the commands sent. Two positions are kept apart: the current track, from which
// Next, Previous and continuous play go on, and the selected row, which the user may move without
// changing what plays next. Tests that check the saved list after an exit call CloseForm before
// reading the file. Command queries use up what they return, so their order within a test matters.
class TrackList : public FormTest {
protected:
    // The file has to come first, as the form reads it only while starting.
    void StartWithList(const QByteArray& content) {
        WriteProgramFile("Corvanel.pls", content);
        StartForm();
    }
    // The number of rows comes from the list box and their texts from TrackPaths, so the two must
    // agree for the comparisons to hold.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < form->ListBox2->Count(); ++i) rows << form->TrackPaths.Text(i);
        return rows;
    }
};
}  // namespace

TEST_F(TrackList, SavedListStartsItsFirstTrack) {
    StartWithList("/m/one.mp3\r\n/m/two.mp3\r\n/m/three.wav\r\n");
    EXPECT_EQ(Rows(), (QStringList{"1. one.mp3", "2. two.mp3", "3. three.wav"}));
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
    EXPECT_EQ(form->Label9->Caption(), "Stream music loaded successfully");
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /m/one.mp3"});
    // Starting only opens the track; "play" follows once the decoder reports the input as open.
    InjectInputState(0);
    EXPECT_EQ(CommandsMatching("play"), std::vector<std::string>{"play"});
    EXPECT_EQ(form->Label8->Caption(), "  1/3");
}

TEST_F(TrackList, EmptyLinesAreEntriesAndEmptyFilesEmptyLists) {
    // The blank line becomes row 2 with an empty name, and the last line counts although no line
    // end follows it. The exit ends every entry with one, so the file comes back two bytes longer.
    StartWithList("a.mp3\r\n\r\nb.mp3");
    EXPECT_EQ(Rows(), (QStringList{"1. a.mp3", "2. ", "3. b.mp3"}));
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("a.mp3\r\n\r\nb.mp3\r\n"));

    fake_xa_reset();
    StartWithList("");
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(form->Label9->Caption(), "");
    EXPECT_TRUE(CommandsMatching("input_open").empty());
}

TEST_F(TrackList, NextAndPreviousGoFromTheCurrentTrackAndWrap) {
    StartWithList("/a.mp3\r\n/b.mp3\r\n/c.mp3\r\n");
    struct Step {
        int current;   // -1: the playing track was removed
        int selected;  // browsed to after it started; changes nothing
        bool next;
        int expectedRow;
    };
    // In each step, going from the selected row would land elsewhere: with 0 playing and 2
    // selected, Next from the selection would wrap to 0 instead of reaching 1. Without a current
    // track Next takes the first row and Previous the last; plain arithmetic modulo 3 would turn
    // -1 - 1 into 1, not 2.
    const Step steps[] = {{0, 2, true, 1},  {2, 0, true, 0},  {0, 1, false, 2},
                          {1, 2, false, 0}, {-1, 1, true, 0}, {-1, 1, false, 2}};
    const char* paths[] = {"/a.mp3", "/b.mp3", "/c.mp3"};
    const char* names[] = {"1. a.mp3", "2. b.mp3", "3. c.mp3"};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.current << " " << s.selected << (s.next ? " next" : " previous"));
        if (s.current >= 0) form->PlayTrackAt(s.current);
        else form->TrackPaths.SetCurrent(-1);
        form->ListBox2->SetItemIndex(s.selected);
        // PlayTrackAt sent an open of its own; it is dropped so that only the button's remains.
        Commands();
        (s.next ? form->GradBtn4 : form->GradBtn5)->Click();
        EXPECT_EQ(form->ListBox2->ItemIndex(), s.expectedRow);
        EXPECT_EQ(form->TrackPaths.Current(), s.expectedRow);
        EXPECT_EQ(Commands(), std::vector<std::string>{std::string("input_open ") + paths[s.expectedRow]});
        EXPECT_EQ(form->SongName->Caption(), QString("Corvanel v1.0 (Vezodidi) - ") + names[s.expectedRow]);
    }
}

TEST_F(TrackList, BrowsingAndAddingRowsLeaveWhatPlaysNext) {
    // Lide=1 makes the form start with continuous play on, which the Tag of Image39 shows as 1.
    WriteProgramFile("Corvanel.ini", "[Equalizer]\r\nLide=1\r\n");
    StartWithList("/1.mp3\r\n/2.mp3\r\n/3.mp3\r\n/4.mp3\r\n/5.mp3\r\n/6.mp3\r\n");
    form->Label6Click(form.get());
    ASSERT_EQ(form->Image39->Tag(), 1);
    // Row 2 plays; End in the list only moves the selection.
    form->ListBox2->SetItemIndex(1);
    form->ListBox2DblClick(form->ListBox2);
    form->ListBox2->View()->setFocus();
    QTest::keyClick(form->ListBox2->View(), Qt::Key_End);
    EXPECT_EQ(form->ListBox2->ItemIndex(), 5);
    Commands();
    InjectInputState(0);
    // The counter names the current track, number 2, although the sixth row is selected.
    EXPECT_EQ(form->Label8->Caption(), "  2/6");
    InjectPlayerState(3);  // the end of row 2: continuous play goes on with row 3
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /3.mp3"});
    EXPECT_EQ(form->ListBox2->ItemIndex(), 2) << "the selection follows the current track";
    // Open Files selects the first row, as it always has; Next goes on from row 3.
    FileDialogAnswer chosen;
    chosen.accepted = true;
    chosen.files << "/7.mp3";
    dialogs->fileAnswers.push_back(chosen);
    form->OpenClick(form.get());
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
    // The new file was appended as the seventh row and the selection jumped to the first. Going
    // from the selection would open /2.mp3.
    form->GradBtn4->Click();
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /4.mp3"});
    EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "4. 4.mp3");
    // At the end of a track without continuous play the title names the
    // track that ended, not a row browsed to meanwhile.
    form->Image39Click(form.get());
    // Index 6 is the row just added, so a title taken from the selection would read 7.
    form->ListBox2->SetItemIndex(6);
    InjectPlayerState(3);
    EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "4. 4.mp3");
}

// With one row the wrap leads back to the same track, which is opened anew each time and not
// passed over as already current.
TEST_F(TrackList, OneTrackPlaysAgainEitherWay) {
    StartWithList("/only.mp3\r\n");
    Commands();
    form->GradBtn4->Click();
    form->GradBtn5->Click();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"input_open /only.mp3", "input_open /only.mp3"}));
}

TEST_F(TrackList, EmptyPlaylistOpensNothing) {
    StartForm();
    Commands();
    form->GradBtn4->Click();
    form->GradBtn5->Click();
    // Row 0 does not exist in an empty list, so a direct call must also send nothing.
    form->PlayTrackAt(0);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(TrackList, DoubleClickPlaysTheRowAndNamesIt) {
    StartWithList("/a.mp3\r\n/b.mp3\r\n");
    form->Label6Click(form.get());
    Commands();
    QWidget* viewport = form->ListBox2->View()->viewport();
    const QRect row1 = form->ListBox2->View()->visualRect(form->ListBox2->View()->model()->index(1, 0));
    // A single click comes before the double click, as with a real mouse. It only selects, so
    // exactly one open may be sent for the pair.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, row1.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, row1.center());
    EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
    EXPECT_EQ(Commands(), std::vector<std::string>{"input_open /b.mp3"});
    EXPECT_EQ(form->SongName->Caption(), "Corvanel v1.0 (Vezodidi) - 2. b.mp3");
    // With no row selected a double click does nothing.
    form->ListBox2->SetItemIndex(-1);
    form->ListBox2DblClick(form.get());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(TrackList, ExitWritesTheListByteForByte) {
    // The paths mix UTF-8, a lone Latin-1 byte and bytes valid in neither a UTF-8 text nor plain
    // ASCII. Going through decoded text would replace some of them, so the paths have to be kept
    // as bytes. The colon in the last one is part of a folder name, not a scheme or a drive.
    const QByteArray list("/with space/a b.mp3\r\n/caf\xc3\xa9/\xe9t\xe9.mp3\r\n/bad/\xff\xfe.wav\r\n/x:y/z.mp3\r\n");
    StartWithList(list);
    EXPECT_EQ(form->TrackPaths.Text(3), "4. z.mp3");
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), list);
}

TEST_F(TrackList, EditsAreWrittenToTheListFileWhileThePlayerRuns) {
    StartWithList("/a.mp3\r\n/b.mp3\r\n/c.mp3\r\n");
    auto* saver = form->findChild<ListSaver*>();
    ASSERT_NE(saver, nullptr);
    // The spy must exist before the first edit, or a quick write could be missed.
    QSignalSpy written(saver, &ListSaver::Written);
    form->Label6Click(form.get());
    form->ListBox2->SetItemIndex(1);
    form->Del->Click();
    form->TrackPaths.Append({"/d.mp3"});
    // The file is written later, from the event loop that wait() runs. One signal covers both
    // edits: the removal of /b.mp3 and the new /d.mp3 are in the file together.
    ASSERT_TRUE(written.wait(5000));
    EXPECT_TRUE(written.front().front().toBool());
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/a.mp3\r\n/c.mp3\r\n/d.mp3\r\n"));
    form->ClearClick(form.get());
    ASSERT_TRUE(written.wait(5000));
    // Clearing leaves an empty list file, not a missing one.
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray());
}

// The list file keeps the paths alone; the titles lists gave the rows wait
// beside it for the next start, and a list without any leaves no such file.
TEST_F(TrackList, ListTitlesComeBackAtTheNextStart) {
    StartWithList("/a.mp3\r\n");
    EXPECT_EQ(ReadProgramFile("Corvanel.titles"), "<missing>");
    auto* saver = form->findChild<ListSaver*>();
    ASSERT_NE(saver, nullptr);
    QSignalSpy written(saver, &ListSaver::Written);
    form->TrackPaths.Append({"http://r.example/one", "/b.mp3"}, ExtrasWithTitles({"Radio One", "Bee"}));
    ASSERT_TRUE(written.wait(5000));
    // Each line holds the row number counted from 1, the title and the path, with tabs between.
    // Row 1 has no title and gets no line.
    const QByteArray titles = "2\tRadio One\thttp://r.example/one\n3\tBee\t/b.mp3\n";
    EXPECT_EQ(ReadProgramFile("Corvanel.titles"), titles);
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/a.mp3\r\nhttp://r.example/one\r\n/b.mp3\r\n"));
    EXPECT_EQ(ReadProgramFile("Corvanel.titles"), titles);

    StartForm();
    // The title is shown for the address only. The file keeps its own name as row text, while
    // ListTitles still holds "Bee" for it.
    EXPECT_EQ(Rows(), (QStringList{"1. a.mp3", "2. Radio One", "3. b.mp3"}));
    EXPECT_EQ(form->TrackPaths.ListTitles(), (std::vector<QString>{"", "Radio One", "Bee"}));
    form->Label6Click(form.get());
    form->ListBox2->SetItemIndex(0);
    form->Del->Click();
    CloseForm();
    // With the first row gone the others move up, so their numbers drop from 2 and 3 to 1 and 2.
    EXPECT_EQ(ReadProgramFile("Corvanel.titles"), "1\tRadio One\thttp://r.example/one\n2\tBee\t/b.mp3\n");

    // A list changed where its titles file was not: no title on a row
    // whose path is not the one it was given for.
    WriteProgramFile("Corvanel.pls", "http://r.example/other\r\n/b.mp3\r\n");
    StartForm();
    EXPECT_EQ(form->TrackPaths.ListTitles(), (std::vector<QString>{"", "Bee"}));
    form->Label6Click(form.get());
    form->ClearClick(form.get());
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray());
    EXPECT_EQ(ReadProgramFile("Corvanel.titles"), "<missing>");
}

TEST_F(TrackList, ListWithNulStopsThere) {
    // The length is given because a QByteArray made from the bare literal would end at the NUL
    // itself. What was read of the broken line still makes a row.
    StartWithList(QByteArray("/a.mp3\r\n/b\0.mp3\r\n/c.mp3\r\n", 24));
    EXPECT_EQ(Rows(), (QStringList{"1. a.mp3", "2. b"}));
}

TEST_F(TrackList, UnreadableListIsReportedAndTheWindowGoesOn) {
    // A folder in the file's place fails to be read for every user, while permission bits would
    // not stop root.
    ASSERT_EQ(::mkdir(ProgramPath("Corvanel.pls").constData(), 0700), 0);
    StartForm();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Cannot open file " + QString(ProgramPath("Corvanel.pls")) + ".");
    EXPECT_TRUE(Rows().isEmpty());
    // What could not be read is not replaced by the empty playlist at exit.
    CloseForm();
    // Still one box: the exit did not try to write and so had nothing more to report.
    EXPECT_EQ(dialogs->boxes.size(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(ProgramPath("Corvanel.pls").constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(TrackList, UnwritableListAtExitIsReported) {
    // The settings the close writes are on disk already, so only the list
    // needs room the disk does not have.
    WriteProgramFile("Corvanel.ini",
                     "[Equalizer]\nlide=0\nRock=0\n[Playlist]\nPlaylist=0\nColor=0\n"
                     "[Radio]\nPlaylist=0\nColor=0\nItems=0\nEdit=0\n"
                     "[Control]\nPainel=0\nColor=0\nVol=70\nVolM=100\n");
    StartWithList("/a.mp3\r\n");
    form->AddAudioFiles({"/b.mp3"});
    {
        // Four bytes are too few for the two entries, which need 16. The limit ends with the
        // block, before the file is read back.
        const FileSizeLimit full(4);
        CloseForm();
    }
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Cannot create file " + QString(ProgramPath("Corvanel.pls")) + ".");
    // The old list of 8 bytes is whole, so the failed write neither cut it short nor left a part
    // of the new one.
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/a.mp3\r\n"));
}

TEST_F(TrackList, MissingDecoderKeepsTheSavedList) {
    WriteProgramFile("Corvanel.pls", "/a.mp3\r\n/b.mp3\r\n");
    TForm1Setup setup;
    setup.ProgramFile = ProgramPath("corvanel");
    // The form is built by hand to give it a decoder path that does not exist; the list must load
    // and be saved all the same.
    setup.XaudioPath = ProgramPath("no-such-xaudio.so");
    form = std::make_unique<TForm1>(setup);
    Form1 = form.get();
    EXPECT_EQ(Rows(), (QStringList{"1. a.mp3", "2. b.mp3"}));
    ASSERT_FALSE(dialogs->boxes.empty());
    EXPECT_TRUE(dialogs->boxes[0].text.startsWith("Cannot Load Xaudio DLL ("));
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/a.mp3\r\n/b.mp3\r\n"));
}

TEST_F(TrackList, ContinuousPlayPassesOverTracksThatCannotBeOpened) {
    WriteProgramFile("Corvanel.ini", "[Equalizer]\r\nLide=1\r\n");
    StartWithList("/a.mp3\r\n/gone.mp3\r\n/empty.mp3\r\n/d.mp3\r\n");
    ASSERT_EQ(form->Image39->Tag(), 1);
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /a.mp3"});
    InjectInputState(0);
    InjectPlayerState(3);  // /a.mp3 played to its end
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /gone.mp3"});
    // Closing the finished track is no failure; each failed open shows its
    // message, then the next row is opened.
    InjectInputState(XA_INPUT_CLOSED);
    // Only a failed open moves on. If a closed input did too, /gone.mp3 would be passed over
    // before its own answer came.
    EXPECT_TRUE(CommandsMatching("input_open").empty());
    InjectInputState(XA_INPUT_FAILED);
    EXPECT_EQ(form->Label9->Caption(), "Is not stream music uploaded");
    EXPECT_EQ(form->ListBox2->ItemIndex(), 2);
    EXPECT_EQ(form->SongName->Caption(), "Corvanel v1.0 (Vezodidi) - 3. empty.mp3");
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /empty.mp3"});
    InjectInputState(XA_INPUT_FAILED);
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /d.mp3"});
    InjectInputState(0);
    EXPECT_EQ(form->Label9->Caption(), "Corvanel Playing...");
    EXPECT_EQ(form->ListBox2->ItemIndex(), 3);
}

TEST_F(TrackList, ContinuousPlayStopsAfterOneRoundWhenNothingOpens) {
    WriteProgramFile("Corvanel.ini", "[Equalizer]\r\nLide=1\r\n");
    StartWithList("/a.mp3\r\n/b.mp3\r\n/c.mp3\r\n");
    std::vector<std::string> opens = CommandsMatching("input_open");
    // The bound of 6, twice the list, ends the loop even if the form kept opening tracks. As
    // expected, two failures bring /b.mp3 and /c.mp3, and the third brings nothing.
    for (int i = 0; i < 6 && !opens.empty(); ++i) {
        InjectInputState(XA_INPUT_FAILED);
        const std::vector<std::string> more = CommandsMatching("input_open");
        opens.insert(opens.end(), more.begin(), more.end());
        if (more.empty()) break;
    }
    EXPECT_EQ(opens, (std::vector<std::string>{"input_open /a.mp3", "input_open /b.mp3", "input_open /c.mp3"}));
    EXPECT_EQ(form->Label9->Caption(), "Is not stream music uploaded");
    // Play on the user's word starts a new round.
    form->GradBtn4->Click();
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /a.mp3"});
    // The count of failures began again with the click; otherwise this one would still belong to
    // the finished round and open nothing.
    InjectInputState(XA_INPUT_FAILED);
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /b.mp3"});
}

TEST_F(TrackList, WithoutContinuousPlayAFailedOpenStaysWhereItIs) {
    WriteProgramFile("Corvanel.ini", "[Equalizer]\r\nLide=0\r\n");
    StartWithList("/a.mp3\r\n/b.mp3\r\n");
    ASSERT_EQ(form->Image39->Tag(), 0);
    Commands();
    // The same failure as in the tests above, but with Lide=0 the second row is not tried.
    InjectInputState(XA_INPUT_FAILED);
    EXPECT_TRUE(CommandsMatching("input_open").empty());
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
}

// Also when the station's open overtook the track's, which then reports
// nothing: the failure is the station's.
TEST_F(TrackList, AFailedStationOpenDoesNotMoveThePlaylist) {
    for (const bool trackAnswered : {true, false}) {
        SCOPED_TRACE(trackAnswered ? "the track's open was answered" : "the station overtook the track's open");
        WriteProgramFile("Corvanel.ini", "[Equalizer]\r\nLide=1\r\n");
        StartWithList("/a.mp3\r\n/b.mp3\r\n");
        // On the second pass the track's open stays unanswered, so the failure below could be
        // mistaken for the track's and move the list to /b.mp3.
        if (trackAnswered) InjectInputState(0);
        Commands();
        form->ListBox1->SetItemIndex(0);
        form->ListBox1Click(form.get());
        EXPECT_EQ(CommandsMatching("input_open").size(), 1u);
        InjectInputState(XA_INPUT_FAILED);
        EXPECT_TRUE(CommandsMatching("input_open").empty());
        EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
        CloseForm();
    }
}

TEST_F(TrackList, OwnListFileIsReadAndWrittenAsItsLinesWhateverTheyLookLike) {
    // Other players' list syntax in the program's own file is no syntax
    // here: every line is an entry, and the exit writes the same bytes.
    const QByteArray lists[] = {
        "[playlist]\r\nFile1=/m/a.mp3\r\nNumberOfEntries=1\r\n",
        "#EXTM3U\r\n#EXTINF:-1,a\r\nrelative/a.MP3\r\nfile:///m/b%20c.flac\r\n",
        "<?xml version=\"1.0\"?>\r\n<playlist><trackList/></playlist>\r\n",
        "/m/caf\xe9.ogg\r\nhttp://radio.example/live\r\n",
    };
    for (const QByteArray& list : lists) {
        SCOPED_TRACE(list.toStdString());
        fake_xa_reset();
        StartWithList(list);
        // Each line end stands for one entry: the first list gives three rows, headers included,
        // not the single track it would name as a playlist.
        EXPECT_EQ(form->TrackPaths.Count(), list.count("\r\n"));
        CloseForm();
        // Relative paths, escapes such as %20 and the single byte \xe9 must come back unresolved
        // and unconverted.
        EXPECT_EQ(ReadProgramFile("Corvanel.pls"), list);
    }
}
