// What the desktop reads of the player, and the changes it is told of.
#include <QCoreApplication>
#include <QUrl>

#include "controls/slider.h"
#include "mpris_fixture.h"

namespace {

using Properties = MprisTest;

TEST_F(Properties, RootInterfaceNamesThePlayer) {
    EXPECT_TRUE(client->Names().contains(kMprisName));
    EXPECT_EQ(client->Get(kRoot, "Identity").toString(), "Corvanel Player");
    EXPECT_EQ(client->Get(kRoot, "DesktopEntry").toString(), "org.corvanel.Player");
    EXPECT_EQ(client->Get(kRoot, "CanQuit").toBool(), true);
    EXPECT_EQ(client->Get(kRoot, "CanRaise").toBool(), true);
    EXPECT_EQ(client->Get(kRoot, "HasTrackList").toBool(), false);
    // Compared whole and in order, so adding a scheme means changing this line as well. The mime
    // types are only searched for one entry and may grow freely.
    EXPECT_EQ(client->Get(kRoot, "SupportedUriSchemes").toStringList(), (QStringList{"file", "http", "https"}));
    EXPECT_TRUE(client->Get(kRoot, "SupportedMimeTypes").toStringList().contains("audio/mpeg"));
}

TEST_F(Properties, PlaybackStatusFollowsThePlayerStatesAsTheIndicatorDoes) {
    struct Case {
        int state;  // -1: the output could not be opened
        const char* status;
        TImage* TForm1::*indicator;
    };
    // Playing stands between the other states so that each step changes the status from the one
    // before. Two equal ones in a row would leave AwaitChange without a signal to wait for.
    const Case cases[] = {
        {1, "Playing", &TForm1::Image33}, {2, "Paused", &TForm1::Image34},  {1, "Playing", &TForm1::Image33},
        {0, "Stopped", &TForm1::Image35}, {1, "Playing", &TForm1::Image33}, {-1, "Stopped", &TForm1::Image35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        client->changes.clear();
        if (c.state >= 0) {
            InjectPlayerState(c.state);
        } else {
            // An output that cannot be opened arrives as an error message and not as a player
            // state, yet it must show as Stopped in both places.
            xa_message e{};
            e.type = XA_MSG_OUTPUT_ERROR;
            e.u.text = "No audio output device";
            Inject(e);
        }
        // The indicator has no state to ask for, so its bitmap is compared with the picture that
        // belongs to the state. Window and bus are held to the same answer.
        EXPECT_EQ(form->Image32->Picture().Bitmap(), ((*form).*c.indicator)->Picture().Bitmap());
        EXPECT_EQ(client->Get(kPlayer, "PlaybackStatus").toString(), c.status);
        EXPECT_EQ(AwaitChange("PlaybackStatus").toString(), c.status);
    }
    // The end of a stream changes nothing the desktop shows by itself.
    client->changes.clear();
    // The player is already stopped by the output error, so no signal is awaited here, only the
    // value read.
    InjectPlayerState(3);
    EXPECT_EQ(client->Get(kPlayer, "PlaybackStatus").toString(), "Stopped");
}

TEST_F(Properties, MetadataComesFromTheTagsElseTheRowOrStation) {
    struct Case {
        const char* name;
        int row;  // the playlist row opened (3 the listed station), -1 for a station
        std::vector<std::pair<const char*, const char*>> properties;
        uint32_t seconds;
        QVariantMap expected;  // besides the track id
    };
    const QString dir = QString::fromUtf8(QFile::encodeName(this->dir.path()));
    const QString fileUrl = QUrl::fromLocalFile(dir + "/one.mp3").toString(QUrl::FullyEncoded);
    // The title is the first of these to be found: the title tag, the text of the playlist row or
    // the list's own title, the station's name. The station's name becomes the album only when
    // something else is the title. Tag names count in either case, and their text is passed on
    // unchanged.
    const Case cases[] = {
        {"tags",
         0,
         {{"title", "Sine Song"}, {"artist", "Tone Maker"}, {"album", "Tests"}},
         187,
         {{"xesam:title", "Sine Song"},
          {"xesam:artist", QStringList{"Tone Maker"}},
          {"xesam:album", "Tests"},
          {"mpris:length", qlonglong(187000000)},
          {"xesam:url", fileUrl}}},
        {"upper-case tags",
         0,
         {{"TITLE", "Loud"}, {"ARTIST", "Caps"}},
         5,
         {{"xesam:title", "Loud"},
          {"xesam:artist", QStringList{"Caps"}},
          {"mpris:length", qlonglong(5000000)},
          {"xesam:url", fileUrl}}},
        {"markup in the tags, passed as its characters",
         0,
         {{"title", "<h1>Big</h1> & <img src=\"file:///dev/zero\">"}, {"artist", "<b>Bold</b>"}},
         5,
         {{"xesam:title", "<h1>Big</h1> & <img src=\"file:///dev/zero\">"},
          {"xesam:artist", QStringList{"<b>Bold</b>"}},
          {"mpris:length", qlonglong(5000000)},
          {"xesam:url", fileUrl}}},
        {"no tags: the row's text",
         2,
         {},
         0,
         {{"xesam:title", "3. Three Song.wav"},
          {"xesam:url", QUrl::fromLocalFile(dir + "/Three Song.wav").toString(QUrl::FullyEncoded)}}},
        {"station with a title",
         -1,
         {{"Station", "Test Radio"}, {"Title", "Artist - Song"}},
         0,
         {{"xesam:title", "Artist - Song"},
          {"xesam:album", "Test Radio"},
          {"xesam:url", "http://127.0.0.1:8000/test.mp3"}}},
        {"station before its first title",
         -1,
         {{"Station", "Test Radio"}},
         0,
         {{"xesam:title", "Test Radio"}, {"xesam:url", "http://127.0.0.1:8000/test.mp3"}}},
        {"a listed station before its first title: the list's title",
         3,
         {{"Station", "Test Radio"}},
         0,
         {{"xesam:title", "Listed <b>Radio</b>"},
          {"xesam:album", "Test Radio"},
          {"xesam:url", "http://127.0.0.1:8000/listed"}}},
        {"a listed station with a title",
         3,
         {{"Station", "Test Radio"}, {"Title", "Artist - Song"}},
         0,
         {{"xesam:title", "Artist - Song"},
          {"xesam:album", "Test Radio"},
          {"xesam:url", "http://127.0.0.1:8000/listed"}}},
    };
    // Lands behind the three files as row 3, the row the listed-station cases open.
    form->TrackPaths.Append({"http://127.0.0.1:8000/listed"}, ExtrasWithTitles({"Listed <b>Radio</b>"}));
    QStringList ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A listed entry is opened by double-click so that its row can supply a title. The bare
        // station is opened on the player itself and has no row to fall back on.
        if (c.row >= 0) {
            form->ListBox2->SetItemIndex(c.row);
            form->ListBox2DblClick(form->ListBox2);
        } else {
            form->XaudioPlayer->InputOpen("http://127.0.0.1:8000/test.mp3");
        }
        client->changes.clear();
        ReportOpen(c.properties, c.seconds);
        QVariantMap metadata = client->Get(kPlayer, "Metadata").toMap();
        // The id differs at every open, so it is taken out before the rest is compared.
        const QString id = metadata.take("mpris:trackid").toString();
        EXPECT_TRUE(id.startsWith("/org/corvanel/Player/Track/")) << id.toStdString();
        // A new open needs a new id even for the same file: the first three cases all open row 0.
        EXPECT_FALSE(ids.contains(id));
        ids << id;
        // The whole map is compared, so a key too many fails as well: no length when zero seconds
        // are reported, no artist for a station, no album when the station's name is already the
        // title.
        EXPECT_EQ(metadata, c.expected);
        EXPECT_EQ(AwaitChange("Metadata").toMap().value("xesam:title"), c.expected.value("xesam:title"));
        // A length is what makes a track seekable: 187 s can be sought, 0 cannot.
        EXPECT_EQ(client->Get(kPlayer, "CanSeek").toBool(), c.seconds > 0);
    }
}

TEST_F(Properties, TheUrlPercentEncodesTheNamesOwnBytes) {
    struct Case {
        QByteArray file;
        const char* encoded;
    };
    // File names are bytes and need not be UTF-8. The lone byte E9 must come out as %E9, while the
    // same letter in UTF-8 gives two escapes. An unescaped # or ? would end the path early, and a
    // bare % would read as the start of an escape.
    const Case cases[] = {
        {"caf\xe9.mp3", "caf%E9.mp3"},  // Latin-1, not UTF-8
        {"caf\xc3\xa9.mp3", "caf%C3%A9.mp3"},
        {"Three Song.wav", "Three%20Song.wav"},
        {"a#b?c%.mp3", "a%23b%3Fc%25.mp3"},
    };
    // The folder is kept in two forms: as bytes to open the file with, and as an encoded address
    // to compare with. The encoded file names are written out by hand, so they do not depend on
    // the code under test.
    const QByteArray folder = QFile::encodeName(dir.path());
    const QString folderUrl = QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        form->XaudioPlayer->InputOpen(folder + "/" + c.file);
        ReportOpen({}, 10);
        EXPECT_EQ(client->Get(kPlayer, "Metadata").toMap().value("xesam:url").toString(), folderUrl + "/" + c.encoded);
    }
}

TEST_F(Properties, RateZeroActsAsPause) {
    ReportOpen({}, 10);
    InjectPlayerState(XA_PLAYER_PLAYING);
    struct Case {
        double rate;
        std::vector<std::string> commands;
    };
    // Setting 0 sends a pause but is not kept, so the rate still reads 1. Setting 1 is accepted
    // and sends nothing.
    for (const Case& c : {Case{0.0, {"pause"}}, Case{1.0, {}}}) {
        SCOPED_TRACE(c.rate);
        Commands();
        const QDBusMessage reply = client->Set(kPlayer, "Rate", c.rate);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_DOUBLE_EQ(client->Get(kPlayer, "Rate").toDouble(), 1.0);
    }
}

TEST_F(Properties, AFailedOpenLeavesNoTrack) {
    ReportOpen({{"title", "Sine Song"}}, 10);
    // Shows that there was a track to play, so the false values below come from the failed open.
    EXPECT_TRUE(client->Get(kPlayer, "CanPlay").toBool());
    InjectInputState(XA_INPUT_FAILED);
    EXPECT_EQ(client->Get(kPlayer, "Metadata").toMap(), QVariantMap());
    for (const char* p : {"CanPlay", "CanPause", "CanSeek"}) EXPECT_FALSE(client->Get(kPlayer, p).toBool()) << p;
    // Going on depends on the playlist, which still has its rows, and not on the track that
    // failed.
    EXPECT_TRUE(client->Get(kPlayer, "CanGoNext").toBool());
}

TEST_F(Properties, PositionIsTheLastTimecodeReadOnDemand) {
    ReportOpen({}, 300);
    struct Case {
        int h, m, s, hundredths;
        qlonglong us;
    };
    // Hundredths count 10,000 microseconds each: 2 min 3 s and 7 hundredths is 123 s + 70,000, or
    // 123,070,000. The last case, 3,600,990,000, no longer fits a signed 32-bit number.
    for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{0, 0, 1, 50, 1500000}, Case{0, 2, 3, 7, 123070000},
                          Case{1, 0, 0, 99, 3600990000}}) {
        client->changes.clear();
        ReportTimecode(c.h, c.m, c.s, c.hundredths);
        EXPECT_EQ(client->Get(kPlayer, "Position").toLongLong(), c.us);
    }
    // Position is never signalled: it changes all the time.
    client->Barrier();
    for (const ChangedProperties& c : client->changes) EXPECT_FALSE(c.changed.contains("Position"));
}

TEST_F(Properties, VolumeIsTheVolumeBarBothWays) {
    struct Case {
        double set;
        int bar;
        double read;
    };
    // The bar holds whole percents and the volume is read back from it, so 0.333 becomes 33 and
    // reads 0.33. Values outside 0 to 1 are no error but stop at the ends: 1.7 gives 100 and -0.2
    // gives 0.
    for (const Case& c : {Case{0.5, 50, 0.5}, Case{0.0, 0, 0.0}, Case{1.0, 100, 1.0}, Case{0.333, 33, 0.33},
                          Case{1.7, 100, 1.0}, Case{-0.2, 0, 0.0}}) {
        SCOPED_TRACE(c.set);
        Commands();
        client->changes.clear();
        const QDBusMessage reply = client->Set(kPlayer, "Volume", c.set);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(form->VolumeSlider->Position(), c.bar);
        EXPECT_EQ(form->Label20->Caption(), QString("Volume: %1%").arg(c.bar));
        // One command for each setting, carrying the bar's whole number and not the fraction that
        // was asked for.
        EXPECT_EQ(Commands(), std::vector<std::string>{"set_output_volume -1 -1 " + std::to_string(c.bar)});
        EXPECT_DOUBLE_EQ(client->Get(kPlayer, "Volume").toDouble(), c.read);
    }
    // The decoder's report moves the bar, and the desktop is told.
    client->changes.clear();
    xa_message v{};
    v.type = XA_MSG_OUTPUT_VOLUME;
    // The first of the three numbers is the one the bar takes, and 72 is told to the desktop as
    // 0.72.
    v.u.volume = {72, 100, 50};
    Inject(v);
    EXPECT_EQ(form->VolumeSlider->Position(), 72);
    EXPECT_DOUBLE_EQ(AwaitChange("Volume").toDouble(), 0.72);
}

TEST_F(Properties, CapabilitiesFollowThePlaylistAndTheTrack) {
    ReportOpen({}, 0);
    EXPECT_TRUE(client->Get(kPlayer, "CanControl").toBool());
    EXPECT_TRUE(client->Get(kPlayer, "CanPlay").toBool());
    EXPECT_TRUE(client->Get(kPlayer, "CanPause").toBool());
    // A live stream has no length and cannot be sought.
    EXPECT_FALSE(client->Get(kPlayer, "CanSeek").toBool());
    EXPECT_TRUE(client->Get(kPlayer, "CanGoNext").toBool());
    form->Label6Click(form->Label6);
    // With no rows left there is nothing to go to in either direction.
    form->ClearClick(form->Clear);
    ASSERT_EQ(form->ListBox2->Count(), 0);
    EXPECT_FALSE(AwaitChange("CanGoNext").toBool());
    EXPECT_FALSE(client->Get(kPlayer, "CanGoPrevious").toBool());
}

}  // namespace

namespace {

TEST_F(Properties, ASecondInstanceTakesTheInstanceName) {
    // A connection of its own makes this a second client in the eyes of the bus. Over the first
    // connection the plain name would already be its own, and no clash would arise.
    QDBusConnection second = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second-instance");
    {
        // The block ends the second service before its connection is closed below.
        const std::unique_ptr<MprisService> other(ServeDesktopRemote(*form, second));
        // The process number keeps the names of several running players apart. Both services here
        // share one process, so the test can work the name out itself.
        const QString expected =
            QString("org.mpris.MediaPlayer2.corvanel.instance%1").arg(QCoreApplication::applicationPid());
        EXPECT_EQ(other->BusName(), expected);
        EXPECT_TRUE(client->Names().contains(expected));
        // The newcomer must not take the plain name away from the player that already holds it.
        EXPECT_EQ(service->BusName(), kMprisName);
    }
    QDBusConnection::disconnectFromBus("second-instance");
}

}  // namespace
