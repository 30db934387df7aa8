// Every method runs what the window's own button or command runs.
#include <QUrl>

#include "command_line/open_arguments.h"
#include "controls/slider.h"
#include "mpris_fixture.h"

namespace {

using Methods = MprisTest;

// The button is the measure here: its commands are recorded first, the player is put back on the
// first row, and the bus method must then send the same ones.
TEST_F(Methods, TransportMethodsSendWhatTheButtonsSend) {
    struct Case {
        const char* method;
        void (TForm1::*button)(TObject*);
        int rowAfter;  // the selected row after either
    };
    // From row 0 of three, Next goes to row 1 and Previous wraps round to row 2. The others stay
    // on the row.
    const Case cases[] = {
        {"Play", &TForm1::GradBtn1Click, 0},     {"Pause", &TForm1::GradBtn2Click, 0},
        {"Stop", &TForm1::GradBtn3Click, 0},     {"Next", &TForm1::GradBtn4Click, 1},
        {"Previous", &TForm1::GradBtn5Click, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Starting a track sends commands of its own, so they are read off before the click that
        // is to be recorded.
        form->PlayTrackAt(0);
        Commands();
        (form.get()->*c.button)(form.get());
        const std::vector<std::string> byClick = Commands();
        const QString titleByClick = form->SongName->Caption();
        // Two empty lists would compare equal and prove nothing, so the click must have sent
        // something.
        ASSERT_FALSE(byClick.empty());
        EXPECT_EQ(form->ListBox2->ItemIndex(), c.rowAfter);

        form->PlayTrackAt(0);
        Commands();
        // Blanked so that a title seen afterwards can only have been written by the bus call.
        form->SongName->SetCaption("");
        const QDBusMessage reply = client->Call(kPlayer, c.method);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(Commands(), byClick);
        EXPECT_EQ(form->ListBox2->ItemIndex(), c.rowAfter);
        // Next and Previous write the new row's title, as the click did. Play, Pause and Stop
        // leave the title alone, so it is still blank.
        EXPECT_EQ(form->SongName->Caption(), c.rowAfter == 0 ? QString() : titleByClick);
    }
}

TEST_F(Methods, PlayPauseTogglesOnTheReportedState) {
    struct Case {
        int state;
        const char* command;
    };
    // State 1 is playing and gets a pause; 2 is paused and 0 stopped, and both get play.
    for (const Case& c : {Case{1, "pause"}, Case{2, "play"}, Case{0, "play"}}) {
        SCOPED_TRACE(c.state);
        InjectPlayerState(c.state);
        Commands();
        client->Call(kPlayer, "PlayPause");
        EXPECT_EQ(Commands(), std::vector<std::string>{c.command});
    }
}

// Each case starts at 10 s of a 100 s track. The bus counts in microseconds, the decoder command
// in milliseconds with the length after the position.
TEST_F(Methods, SeekAndSetPositionMoveWithinTheTrackAndTellWhereItLanded) {
    ReportOpen({}, 100);
    ReportTimecode(0, 0, 10, 0);
    // One id serves all the cases. The case that goes to the next track sends an open, but no new
    // open is reported here, so the id still names the current track.
    const QString id = client->Get(kPlayer, "Metadata").toMap().value("mpris:trackid").toString();
    struct Case {
        const char* name;
        QString method;
        QVariantList args;
        std::vector<std::string> commands;
    };
    // Seek is relative: 10 s + 5 s gives 15000 ms, 10 s - 30 s stops at 0, and 10 s + 95 s lies
    // past 100 s and opens the next row. SetPosition is absolute, and one with another track's id,
    // past the length or below zero sends nothing, yet still gets a normal reply.
    const Case cases[] = {
        {"forward 5 s", "Seek", {qlonglong(5000000)}, {"input_seek 15000 100000"}},
        {"back 30 s stops at the start", "Seek", {qlonglong(-30000000)}, {"input_seek 0 100000"}},
        {"past the end is Next", "Seek", {qlonglong(95000000)}, {"input_open " + ProgramPath("two.mp3").toStdString()}},
        {"to 42 s",
         "SetPosition",
         {QVariant::fromValue(QDBusObjectPath(id)), qlonglong(42000000)},
         {"input_seek 42000 100000"}},
        {"another track's id",
         "SetPosition",
         {QVariant::fromValue(QDBusObjectPath("/org/corvanel/Player/Track/999")), qlonglong(42000000)},
         {}},
        {"past the length", "SetPosition", {QVariant::fromValue(QDBusObjectPath(id)), qlonglong(101000000)}, {}},
        {"negative", "SetPosition", {QVariant::fromValue(QDBusObjectPath(id)), qlonglong(-1)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the first row, so that going past the end opens two.mp3 whichever case ran
        // before.
        form->ListBox2->SetItemIndex(0);
        Commands();
        client->seeked.clear();
        const QDBusMessage reply = client->Call(kPlayer, c.method, c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(Commands(), c.commands);
        // Reported after every case, but only a seek makes it an announcement. The client is told
        // where play landed, 42 s and 50 hundredths or 42,500,000, not the position that was asked
        // for.
        ReportTimecode(0, 0, 42, 50);
        if (!c.commands.empty() && c.commands.front().rfind("input_seek", 0) == 0) {
            EXPECT_TRUE(BusClient::WaitFor([&] { return !client->seeked.empty(); }));
            EXPECT_EQ(client->seeked, std::vector<qlonglong>{42500000});
        } else {
            // Nothing can be waited for when no signal is expected, so the barrier lets any signal
            // already under way arrive before the list is checked.
            client->Barrier();
            EXPECT_TRUE(client->seeked.empty());
        }
        // The next relative seek counts from here. Left at 42.5 s, going back 30 s would give
        // 12500 ms and never reach the stop at the start.
        ReportTimecode(0, 0, 10, 0);
    }
}

TEST_F(Methods, ALiveStreamIsNotSought) {
    form->XaudioPlayer->InputOpen("http://127.0.0.1:8000/live.mp3");
    // With zero seconds no duration is reported, so the player has no length to seek within.
    ReportOpen({{"Station", "Live"}}, 0);
    Commands();
    client->Call(kPlayer, "Seek", {qlonglong(5000000)});
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Methods, TheSeekBarsOwnSeekIsAnnouncedToo) {
    ReportOpen({}, 100);
    form->SeekSlider->SetPosition(200);
    form->SeekSlider->OnChange(form->SeekSlider);
    // The announcement comes with a timecode, as it does for a seek over the bus: 50 s is told as
    // 50,000,000 microseconds.
    ReportTimecode(0, 0, 50, 0);
    EXPECT_TRUE(BusClient::WaitFor([&] { return !client->seeked.empty(); }));
    EXPECT_EQ(client->seeked, std::vector<qlonglong>{50000000});
}

// Only a file adds a row, the fourth. Stations are opened without being listed, and a file of
// another kind or an unsupported scheme is answered with an error, sending nothing and adding
// nothing.
TEST_F(Methods, OpenUriPlaysFilesAndStations) {
    struct Case {
        QString uri;
        std::vector<std::string> commands;
        int rows;
        bool error;
    };
    const QString dir = QString::fromUtf8(QFile::encodeName(this->dir.path()));
    const Case cases[] = {
        {QUrl::fromLocalFile(dir + "/new song.mp3").toString(),
         {"input_open " + (dir + "/new song.mp3").toStdString()},
         4,
         false},
        {"http://127.0.0.1:8000/radio.mp3", {"input_open http://127.0.0.1:8000/radio.mp3"}, 4, false},
        {"https://127.0.0.1:8443/radio", {"input_open https://127.0.0.1:8443/radio"}, 4, false},
        {QUrl::fromLocalFile(dir + "/notes.txt").toString(), {}, 4, true},
        {"ftp://127.0.0.1/song.mp3", {}, 4, true},
    };
    // Set to another colour first, so that the lime at the end must come from the append.
    form->Label6->SetFontColor(clWhite);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri.toStdString());
        Commands();
        const QDBusMessage reply = client->Call(kPlayer, "OpenUri", {c.uri});
        EXPECT_EQ(reply.type() == QDBusMessage::ErrorMessage, c.error) << reply.errorMessage().toStdString();
        EXPECT_EQ(Commands(), c.commands);
        // The list box and the paths behind it are counted separately, because they have to grow
        // together.
        EXPECT_EQ(form->ListBox2->Count(), c.rows);
        EXPECT_EQ(form->TrackPaths.Count(), c.rows);
    }
    // The row and title are still those of the added file, even after two stations and two
    // refusals.
    EXPECT_EQ(form->ListBox2->ItemIndex(), 3);
    EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "4. new song.mp3");
    // Appended as every other way in appends: the playlist's view label says so.
    EXPECT_EQ(form->Label6->FontColor(), clLime);
}

// A cue sheet opened by the desktop comes in as its tracks, the first one
// played: its part of the file, and the sheet's names over the bus.
TEST_F(Methods, OpenUriTakesACueSheetAsItsTracks) {
    // The fake decoder plays nothing, so the sheet's audio file can be empty.
    WriteProgramFile("album.flac", "");
    WriteProgramFile("album.cue",
                     "PERFORMER \"P\"\nTITLE \"Album\"\nFILE \"album.flac\" WAVE\nTRACK 01 AUDIO\nTITLE \"One\"\n"
                     "INDEX 01 00:00:00\nTRACK 02 AUDIO\nTITLE \"Two\"\nINDEX 01 00:01:00\n");
    Commands();
    client->Call(kPlayer, "OpenUri", {QUrl::fromLocalFile(QFile::decodeName(ProgramPath("album.cue"))).toString()});
    // The second track starts at 00:01:00, one second in, and a sheet counts 75 frames to the
    // second. The first track therefore runs from frame 0 to frame 75.
    EXPECT_EQ(Commands(),
              std::vector<std::string>{"input_open_range 0 75 75 " + ProgramPath("album.flac").toStdString()});
    ASSERT_EQ(form->TrackPaths.Count(), 5);
    EXPECT_EQ(form->TrackPaths.Text(4), "5. P - Two");
    // The file's own tags disagree with the sheet on purpose: the sheet's names must win, as the
    // tags describe the whole file and not this part of it.
    ReportOpen({{"title", "The whole file"}, {"artist", "Someone"}}, 1);
    const QVariantMap metadata = AwaitChange("Metadata").toMap();
    EXPECT_EQ(metadata.value("xesam:title"), "One");
    EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"P"});
    EXPECT_EQ(metadata.value("xesam:album"), "Album");
}

TEST_F(Methods, AStreamOpenedAfterAFileIsShownAndToldAsTheTypedAddressIs) {
    const QString address = "http://127.0.0.1:8000/untitled";
    struct Seen {
        QString field, title, length, trackTitle;
        bool informationShown = false;
        bool operator==(const Seen&) const = default;
    };
    // A file with a length of 60 s is opened first, so anything left over from it would show in
    // the result. The stream is then reported with neither tags nor length, and everything the
    // user or the desktop can see is gathered for comparison.
    const auto openAfterAFile = [&](const std::function<void()>& open) {
        form->ListBox2->SetItemIndex(0);
        form->ListBox2DblClick(form->ListBox2);
        ReportOpen({}, 60);
        open();
        ReportOpen({}, 0);
        client->Barrier();
        return Seen{form->Edit1->Text(), form->SongName->Caption(), form->DurationText->Caption(),
                    client->Get(kPlayer, "Metadata").toMap().value("xesam:title").toString(),
                    form->TextListBox1->Visible()};
    };
    const Seen typed = openAfterAFile([&] { form->Edit1->SetText(address); });
    // The typed address is checked against fixed values before it serves as the measure; otherwise
    // three results that were wrong in the same way would pass. The space at the end of the length
    // is part of the caption.
    EXPECT_EQ(typed.trackTitle, address);
    EXPECT_EQ(typed.length, "00:00:00 ");
    // Emptied so that each other way of opening has to fill the field itself.
    form->Edit1->SetText("");
    const Seen overTheBus = openAfterAFile([&] { client->Call(kPlayer, "OpenUri", {address}); });
    EXPECT_EQ(overTheBus, typed);
    form->Edit1->SetText("");
    const Seen fromTheCommandLine = openAfterAFile([&] { OpenArguments(*form, {address.toUtf8()}); });
    EXPECT_EQ(fromTheCommandLine, typed);
}

TEST_F(Methods, AtTheEndOfATrackTheDesktopHearsStoppedAndPlayStartsItAgain) {
    ReportOpen({}, 100);
    InjectPlayerState(XA_PLAYER_PLAYING);
    EXPECT_EQ(AwaitChange("PlaybackStatus").toString(), "Playing");
    // AwaitChange looks through all the changes kept, so the earlier Playing would satisfy it at
    // once.
    client->changes.clear();
    InjectPlayerState(XA_PLAYER_EOS);
    EXPECT_EQ(AwaitChange("PlaybackStatus").toString(), "Stopped");
    for (const char* method : {"PlayPause", "Play"}) {
        SCOPED_TRACE(method);
        Commands();
        client->Call(kPlayer, method);
        // No new state is reported between the two calls, so both PlayPause and Play are tried
        // from the end of the track.
        EXPECT_EQ(Commands(), std::vector<std::string>{"play"});
    }
    InjectPlayerState(XA_PLAYER_PLAYING);
    EXPECT_EQ(client->Get(kPlayer, "PlaybackStatus").toString(), "Playing");
}

TEST_F(Methods, RaiseBringsTheWindowBackFromTheTray) {
    // What a click on the tray icon does to a shown window.
    form->RxTrayIcon1Click(form->RxTrayIcon1);
    // Raise would prove nothing if the window were still showing.
    ASSERT_FALSE(form->isVisible());
    client->Call(kRoot, "Raise");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
}

TEST_F(Methods, QuitClosesTheWindowTheNormalWay) {
    const QByteArray before = ReadProgramFile("Corvanel.ini");
    client->Call(kRoot, "Quit");
    // Closing only hides the form here; the object lives on until TearDown, so it can still be
    // asked.
    EXPECT_FALSE(form->isVisible());
    // The close wrote the settings, as every close does.
    EXPECT_NE(ReadProgramFile("Corvanel.ini"), before);
}

}  // namespace
