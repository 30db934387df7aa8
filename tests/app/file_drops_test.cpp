// Files and folders dropped on the window, delivered as a file manager's
// drop reaches it: through the window's own drag and drop events.
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <functional>

#include "command_line/open_arguments.h"
#include "form_fixture.h"
#include "single_instance/single_instance.h"

namespace {

// Makes a small tree of empty files in a temporary folder and drops parts of it on the shown
// window as drag events. The files can be empty, since the tests look at names, order and the
// commands logged by the fake decoder, not at sound.
class FileDrops : public FormTest {
protected:
    // "2 two" is made before "1 one", so a folder read in creation order would not pass for one
    // sorted by name.
    void SetUp() override {
        FormTest::SetUp();
        root = QFile::encodeName(music.path());
        for (const char* file :
             {"album/2 two.mp3", "album/1 one.mp3", "album/inner/3.wav", "album/cover.jpg", "single.mp3"}) {
            const QString path = music.path() + "/" + file;
            // Opening a file for writing does not create its folders, so album and album/inner are
            // made here first.
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // The caller owns the result; DropAt takes it over.
    static QMimeData* UriList(const QList<QUrl>& urls) {
        auto* data = new QMimeData;
        data->setUrls(urls);
        return data;
    }
    QUrl Local(const char* rest) const { return QUrl::fromLocalFile(music.path() + "/" + rest); }
    // Enter, move and drop at `at` (window coordinates); whether the drag
    // was accepted.
    bool DropAt(QPoint at, QMimeData* data) {
        // The events only borrow the data. Declared first, the owner is destroyed last, so the
        // data outlives all three events and is freed on the early return too.
        std::unique_ptr<QMimeData> owned(data);
        // The native window exists only once the form has been shown, so a test calls StartForm
        // before this.
        QWindow* window = form->windowHandle();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        // A refused drag never gets as far as a drop, so the drop event is not sent and the form
        // must be left as it was.
        if (!move.isAccepted()) return false;
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        // Runs whatever the drop has queued, so the checks that follow see its full effect.
        Deliver();
        return drop.isAccepted();
    }

    QTemporaryDir music;
    // The same folder as bytes in the file system's encoding, the form in which TrackPaths and the
    // decoder commands hold names.
    QByteArray root;
};

}  // namespace

TEST_F(FileDrops, DroppedFilesAndFoldersAreAppendedAndPlayOnlyWhenNothingPlays) {
    struct Case {
        const char* name;
        QPoint at;
        bool playing;
    };
    const Case cases[] = {
        {"on the playlist, stopped", {60, 160}, false},
        {"on the playlist, playing", {60, 160}, true},
        {"on the window's top, stopped", {40, 30}, false},
        {"on the window's top, playing", {40, 30}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp resets the fake once per test, but each round here needs a fresh one.
        fake_xa_reset();
        WriteProgramFile("Corvanel.pls", "/m/saved.mp3\r\n");
        StartForm();
        form->Label6Click(form.get());
        if (c.playing) InjectPlayerState(1);
        // Empties the command log, so an input_open found later can only come from the drop.
        Commands();
        ASSERT_TRUE(DropAt(c.at, UriList({Local("single.mp3"), Local("album"), QUrl("http://r.example/x.mp3")})));
        // One saved track plus four dropped ones gives five. The folder is opened out at its place
        // in the drop, sorted by name and with its inner folder, and the web address beside the
        // local files is left out.
        EXPECT_EQ(form->TrackPaths.Paths(),
                  (std::vector<QByteArray>{"/m/saved.mp3", root + "/single.mp3", root + "/album/1 one.mp3",
                                           root + "/album/2 two.mp3", root + "/album/inner/3.wav"}));
        EXPECT_EQ(form->ListBox2->Count(), 5);
        // Rows count from 0 and the shown numbers from 1, so row 2 reads "3." and then the file
        // name "1 one.mp3".
        EXPECT_EQ(form->TrackPaths.Text(2), "3. 1 one.mp3");
        // The folder's picture is no news.
        EXPECT_NE(form->Label9->Caption(), "1 name skipped: not an audio file");
        EXPECT_EQ(form->Label6->FontColor(), clLime);
        if (c.playing) {
            EXPECT_TRUE(CommandsMatching("input_open").empty());
            EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
        } else {
            // Only the first of the four new tracks is opened. With one saved track at row 0, that
            // is row 1.
            EXPECT_EQ(CommandsMatching("input_open"),
                      std::vector<std::string>{"input_open " + (root + "/single.mp3").toStdString()});
            EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
        }
        // ShowForm builds the new form before it lets go of the old one. Without this, two forms
        // would live at once and the fake would be reset under the old one.
        form.reset();
    }
}

// A lone E9 byte is not valid UTF-8, so a path that went through QString on its way would lose it.
// No such file is made: the name alone is tested.
TEST_F(FileDrops, NamesThatAreNotUtf8ArriveByteForByte) {
    StartForm();
    Commands();
    const QByteArray encoded = QUrl::fromLocalFile(music.path()).toEncoded() + "/caf%E9.mp3";
    ASSERT_TRUE(DropAt({40, 30}, UriList({QUrl::fromEncoded(encoded)})));
    EXPECT_EQ(form->TrackPaths.Paths(), std::vector<QByteArray>{root + "/caf\xe9.mp3"});
}

// Text that looks like a path is not a list of URLs, and a web address alone gives nothing to
// append. The same address is merely passed over when local files come with it.
TEST_F(FileDrops, WhatHoldsNoLocalFileIsRefused) {
    StartForm();
    form->Label6Click(form.get());
    Commands();
    auto* text = new QMimeData;
    text->setText("/not/a/uri-list.mp3");
    EXPECT_FALSE(DropAt({60, 160}, text));
    EXPECT_FALSE(DropAt({60, 160}, UriList({QUrl("https://r.example/live")})));
    EXPECT_EQ(form->TrackPaths.Count(), 0);
    EXPECT_TRUE(CommandsMatching("input_open").empty());
}

// The drag is accepted because it holds a local file; whether that is audio is judged only after
// the drop.
TEST_F(FileDrops, ADroppedFileThatIsNoAudioIsToldInTheStatusLine) {
    StartForm();
    Commands();
    ASSERT_TRUE(DropAt({40, 30}, UriList({Local("album/cover.jpg")})));
    EXPECT_EQ(form->TrackPaths.Count(), 0);
    EXPECT_EQ(form->Label9->Caption(), "1 name skipped: not an audio file");
    EXPECT_TRUE(CommandsMatching("input_open").empty());
}

// Unlike a form that has never played, this one has seen a start and a stop, so a playing state
// left over from before would keep the file from opening.
TEST_F(FileDrops, AfterAStopADropPlaysAgain) {
    StartForm();
    InjectPlayerState(1);
    InjectPlayerState(0);
    Commands();
    ASSERT_TRUE(DropAt({40, 30}, UriList({Local("single.mp3")})));
    EXPECT_EQ(CommandsMatching("input_open"),
              std::vector<std::string>{"input_open " + (root + "/single.mp3").toStdString()});
}

TEST_F(FileDrops, WhileAStationRefillsADropOnlyAppends) {
    StartForm();
    InjectPlayerState(1);
    xa_message underflow{};
    underflow.type = XA_MSG_PROGRESS;
    underflow.u.progress.code = XA_PROGRESS_UNDERFLOW;
    underflow.u.progress.text = "Buffer underflow";
    Inject(underflow);
    // Shows that the underflow has reached the form. Without it the test could pass as a plain
    // drop during play.
    ASSERT_EQ(form->Image32->Picture().Bitmap(), form->Image37->Picture().Bitmap());
    Commands();
    ASSERT_TRUE(DropAt({40, 30}, UriList({Local("single.mp3")})));
    EXPECT_EQ(form->TrackPaths.Paths(), std::vector<QByteArray>{root + "/single.mp3"});
    EXPECT_TRUE(CommandsMatching("input_open").empty());
}

// Every way in from outside the window, Open Files and the second start
// too, appends by one recipe: the same rows, the same status line and view
// label, and the first track played unless the way in keeps what plays.
TEST_F(FileDrops, EveryWayInAppendsByOneRecipe) {
    // One name that is taken and one that is not, so every way in has both a row to add and a
    // skipped name to tell.
    const std::vector<QByteArray> names{root + "/single.mp3", root + "/album/cover.jpg"};
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> append;
        bool plays;
    };
    const auto underflow = [] {
        InjectPlayerState(XA_PLAYER_PLAYING);
        xa_message m{};
        m.type = XA_MSG_PROGRESS;
        m.u.progress = {0, 19, 0, ""};  // "Buffer underflow !": a station refills
        Inject(m);
    };
    const Case cases[] = {
        {"Open Files", [] {},
         [&] {
             // The answer is queued first, because OpenClick asks for it at once and an empty
             // queue would give a default one.
             dialogs->fileAnswers.push_back(FileDialogAnswer{true, QList<QByteArray>(names.begin(), names.end())});
             form->OpenClick(form.get());
         },
         false},
        {"the command line", [] {}, [&] { OpenArguments(*form, names); }, true},
        {"a second start", [] {},
         [&] {
             TInstanceService instance("org.corvanel.Player.Test");
             // Serve comes before Open, as its handler is what passes the names on to
             // OpenArguments.
             instance.Serve([&](const std::vector<QByteArray>& items) { return OpenArguments(*form, items); }, [] {});
             instance.Open(QList<QByteArray>(names.begin(), names.end()));
         },
         true},
        {"a drop, stopped", [] {},
         [&] {
             DropAt({40, 30}, UriList({Local("single.mp3"), Local("album/cover.jpg")}));
         },
         true},
        {"a drop, playing", [] { InjectPlayerState(XA_PLAYER_PLAYING); },
         [&] {
             DropAt({40, 30}, UriList({Local("single.mp3"), Local("album/cover.jpg")}));
         },
         false},
        {"a drop while a station refills", underflow,
         [&] {
             DropAt({40, 30}, UriList({Local("single.mp3"), Local("album/cover.jpg")}));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_xa_reset();
        WriteProgramFile("Corvanel.pls", "/m/saved.mp3\r\n");
        StartForm();
        // Set to another colour first, so that lime afterwards must come from the append.
        form->Label6->SetFontColor(clWhite);
        // The state is set up before the log is emptied, which leaves only the commands of the
        // append itself.
        c.before();
        Commands();
        c.append();
        EXPECT_EQ(form->TrackPaths.Paths(), (std::vector<QByteArray>{"/m/saved.mp3", root + "/single.mp3"}));
        EXPECT_EQ(form->Label9->Caption(), "1 name skipped: not an audio file");
        EXPECT_EQ(form->Label6->FontColor(), clLime);
        if (c.plays) {
            EXPECT_EQ(CommandsMatching("input_open"),
                      std::vector<std::string>{"input_open " + (root + "/single.mp3").toStdString()});
            // The saved track holds index 0, so the first new one is index 1 and its title starts
            // with "2.".
            EXPECT_EQ(form->TrackPaths.Current(), 1);
            EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "2. single.mp3");
        } else {
            EXPECT_TRUE(CommandsMatching("input_open").empty());
            EXPECT_EQ(form->TrackPaths.Current(), 0);
        }
        form.reset();
    }
}

TEST_F(FileDrops, ADroppedListGivesItsEntriesAndOneWithNoneSaysWhy) {
    const QByteArray pls = root + "/stations.pls";
    QFile list(QFile::decodeName(pls));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // File2 is relative and is found beside the list, in root. It has no title, so its row shows
    // the file name.
    list.write("[playlist]\nFile1=http://r.example/one\nTitle1=Radio One\nFile2=single.mp3\nNumberOfEntries=2\n");
    // Closing writes the buffered text out; the form reads the file while this object still
    // exists.
    list.close();
    QFile empty(music.path() + "/emptyplaylist.pls");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("\n");
    empty.close();
    StartForm();
    Commands();
    ASSERT_TRUE(DropAt({40, 30}, UriList({Local("stations.pls")})));
    EXPECT_EQ(form->TrackPaths.Paths(), (std::vector<QByteArray>{"http://r.example/one", root + "/single.mp3"}));
    // A web address is played when it comes from a list, though one dropped by itself is refused.
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open http://r.example/one"});
    QAbstractItemModel* shown = form->ListBox2->View()->model();
    EXPECT_EQ(shown->index(0, 0).data().toString(), "1. Radio One");
    EXPECT_EQ(shown->index(1, 0).data().toString(), "2. single.mp3");
    EXPECT_EQ(form->SongName->Caption(), TitlePrefix + "1. Radio One");
    ASSERT_TRUE(DropAt({40, 30}, UriList({Local("emptyplaylist.pls")})));
    EXPECT_EQ(form->TrackPaths.Count(), 2);
    EXPECT_EQ(form->Label9->Caption(), "emptyplaylist.pls is an empty playlist");
}

TEST_F(FileDrops, NamesNoListCouldKeepAreRefusedAndCounted) {
    // A file manager shows such names and drops them percent-encoded.
    const QByteArray folder = QUrl::fromLocalFile(music.path()).toEncoded();
    // The saved list keeps one name per line, so a name with a line break would come back as two
    // entries.
    FILE* f = std::fopen((root + "/album/Song\nTitle.mp3").constData(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    StartForm();
    Commands();
    // %0A and %0D decode to a line feed and a carriage return. Both names are refused, which
    // leaves one track and a count of 2.
    ASSERT_TRUE(DropAt({40, 30}, UriList({QUrl::fromEncoded(folder + "/t5.mp3%0A/etc/evil.mp3"),
                                          QUrl::fromEncoded(folder + "/a%0Db.mp3"), Local("single.mp3")})));
    EXPECT_EQ(form->TrackPaths.Paths(), std::vector<QByteArray>{root + "/single.mp3"});
    EXPECT_EQ(form->Label9->Caption(), "2 names skipped: not file names");
    // Inside a folder too: the audio file that no list could keep is told.
    ASSERT_TRUE(DropAt({40, 30}, UriList({Local("album")})));
    // The one track from before plus the three good ones in album make 4. The picture found in the
    // folder is not counted as skipped.
    EXPECT_EQ(form->TrackPaths.Count(), 4);
    EXPECT_EQ(form->Label9->Caption(), "1 name skipped: not a file name");
    CloseForm();
    // Four line ends for four tracks: no name was split in the saved file.
    EXPECT_EQ(ReadProgramFile("Corvanel.pls").count('\n'), 4);
}
