// Where the settings file and the list file live.
#include <QDir>
#include <QFile>

#include "file_locations/user_files.h"
#include "form_fixture.h"

// Checks where the settings file and the list file are put. The first test calls ChooseUserFiles
// directly with a table of folder values. The others run the window under a fixture that points
// XDG_CONFIG_HOME, XDG_DATA_HOME and HOME into a temporary folder and dictates the answer to
// whether the program folder is writable. The environment has to be set before Start, and the
// files are read back from disk after CloseForm.
TEST(ChooseUserFiles, WritableProgramFolderKeepsBothBesideTheProgram) {
    struct Case {
        bool writable;
        TXdgHomes homes;
        const char* settings;
        const char* list;
    };
    // The two files are resolved separately: in the last row the config folder is given and the
    // data folder is empty, so only the list falls back to the home folder. A trailing slash, as
    // in "/home/u/" or "/x/data/", must not end up doubled in the result.
    const Case cases[] = {
        {true, {"/x/config", "/x/data", "/home/u"}, "/opt/c/Corvanel.ini", "/opt/c/Corvanel.pls"},
        {false,
         {"", "", "/home/u"},
         "/home/u/.config/corvanel/Corvanel.ini",
         "/home/u/.local/share/corvanel/Corvanel.pls"},
        {false,
         {"", "", "/home/u/"},
         "/home/u/.config/corvanel/Corvanel.ini",
         "/home/u/.local/share/corvanel/Corvanel.pls"},
        {false,
         {"/x/config", "/x/data/", "/home/u"},
         "/x/config/corvanel/Corvanel.ini",
         "/x/data/corvanel/Corvanel.pls"},
        // Relative values are ignored, as XDG asks.
        {false,
         {"config", "./data", "/home/u"},
         "/home/u/.config/corvanel/Corvanel.ini",
         "/home/u/.local/share/corvanel/Corvanel.pls"},
        {false, {"/x/c", "", "/home/u"}, "/x/c/corvanel/Corvanel.ini", "/home/u/.local/share/corvanel/Corvanel.pls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + (c.writable ? " writable" : " read-only"));
        const TUserFiles files = ChooseUserFiles("/opt/c/", c.writable, c.homes);
        EXPECT_EQ(files.Settings, QByteArray(c.settings));
        EXPECT_EQ(files.List, QByteArray(c.list));
    }
}

namespace {

// The program folder is taken as one the user cannot write (the check the
// window is given says so: permissions do not stop a test run as root), and
// the XDG folders point into the test's own folder.
class ReadOnlyProgramFolder : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // An unset variable reads as a null QByteArray, which TearDown uses to unset it again
        // instead of leaving it set but empty.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"}) saved.push_back({name, qgetenv(name)});
        // Only the names are set here. The folders themselves do not exist yet, so the program has
        // to make them when it saves.
        qputenv("XDG_CONFIG_HOME", Path("cfg"));
        qputenv("XDG_DATA_HOME", Path("share"));
        qputenv("HOME", Path("home"));
    }
    void TearDown() override {
        // The base class goes first, so that anything it still does to the window happens with the
        // redirected folders in force.
        FormTest::TearDown();
        for (const auto& [name, value] : saved) {
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value);
        }
    }
    QByteArray Path(const char* rest) const { return QFile::encodeName(home.path()) + "/" + rest; }
    // The "<missing>" text keeps a file that cannot be opened apart from one that exists and is
    // empty.
    static QByteArray Read(const QByteArray& path) {
        QFile f(QFile::decodeName(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void Start(bool programFolderWritable) {
        TForm1Setup setup;
        setup.XaudioPath = FAKE_XAUDIO_PATH;
        // The path is captured by value because the function may be called after Start has
        // returned. It also checks that the question is about the program folder, written with its
        // trailing slash.
        setup.ProgramDirWritable = [programFolderWritable,
                                    asked = QFile::encodeName(dir.path()) + "/"](const QByteArray& folder) {
            EXPECT_EQ(folder, asked);
            return programFolderWritable;
        };
        ShowForm(setup);
        Deliver();
    }

    QTemporaryDir home;
    std::vector<std::pair<const char*, QByteArray>> saved;
};

}  // namespace

TEST_F(ReadOnlyProgramFolder, CloseWritesIntoNewXdgFoldersWithoutABox) {
    Start(false);
    form->TrackPaths.Append({"/music/a.mp3"});
    form->Label6Click(form.get());
    CloseForm();
    EXPECT_TRUE(dialogs->boxes.empty());
    // The settings are expected with bare line feeds, while the list ends its entries with CR LF.
    EXPECT_TRUE(Read(Path("cfg/corvanel/Corvanel.ini")).contains("[Playlist]\nPlaylist=1\nColor=65280\n"));
    EXPECT_EQ(Read(Path("share/corvanel/Corvanel.pls")), QByteArray("/music/a.mp3\r\n"));
    EXPECT_EQ(ReadProgramFile("Corvanel.ini"), QByteArray("<missing>"));
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("<missing>"));
    // The next start shows what the last one left.
    Start(false);
    EXPECT_TRUE(form->ListBox2->Visible());
    ASSERT_EQ(form->ListBox2->Count(), 1);
    EXPECT_EQ(form->TrackPaths.Text(0), "1. a.mp3");
    EXPECT_EQ(CommandsMatching("input_open"), std::vector<std::string>{"input_open /music/a.mp3"});
}

TEST_F(ReadOnlyProgramFolder, TheProgramFoldersWritabilityDecidesWhichFilesCount) {
    // The two lists name different tracks, so the single row shown tells which file was read.
    WriteProgramFile("Corvanel.pls", "/beside/program.mp3\r\n");
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(Path("share/corvanel"))));
    QFile xdgList(QFile::decodeName(Path("share/corvanel/Corvanel.pls")));
    ASSERT_TRUE(xdgList.open(QIODevice::WriteOnly));
    xdgList.write("/in/xdg.mp3\r\n");
    xdgList.close();
    const std::pair<bool, const char*> cases[] = {{true, "1. program.mp3"}, {false, "1. xdg.mp3"}};
    for (const auto& [writable, row] : cases) {
        SCOPED_TRACE(row);
        Start(writable);
        ASSERT_EQ(form->ListBox2->Count(), 1);
        EXPECT_EQ(form->TrackPaths.Text(0), row);
        form.reset();
    }
}

TEST_F(ReadOnlyProgramFolder, WithoutXdgVariablesTheHomeFoldersAreUsed) {
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    Start(false);
    CloseForm();
    EXPECT_TRUE(dialogs->boxes.empty());
    // HOME still points into the temporary folder, so the fallback paths land there.
    EXPECT_TRUE(Read(Path("home/.config/corvanel/Corvanel.ini")).startsWith("[Equalizer]\n"));
    // An empty playlist is still written: a file that was not made would read as "<missing>".
    EXPECT_EQ(Read(Path("home/.local/share/corvanel/Corvanel.pls")), QByteArray());
}

TEST_F(ReadOnlyProgramFolder, AnXdgFolderThatCannotBeMadeIsReportedByTheSettingsFileName) {
    // A file where the folder should go: no folder can be made there.
    QFile blocker(QFile::decodeName(Path("cfg")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Start(false);
    CloseForm();
    // One box only: the data folder is not blocked, so saving the list adds none.
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Unable to write to " + QString(Path("cfg/corvanel/Corvanel.ini")) + ".");
}
