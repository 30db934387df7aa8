// Lists saved by this player, read by the peers users also have: mpv and
// audacious (Debian's), each in a home folder of its own, audacious on a
// private session bus. Each must find the same entries in the same order.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "form_fixture.h"

namespace {

// Saves one playlist through the form in several list formats and compares the entries each peer
// reports with `tracks`, byte for byte and in order. SetUp makes the tracks and the environment
// `env`, which goes to each process started here, so the peers see a home folder inside the test's
// own. For mpv, each list is one run whose output is parsed. Audacious stays running and is asked
// through audtool, so StartAudacious, which adds the bus address to `env`, has to come before
// AudaciousEntries.
class PeerPlayers : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath("my music"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("home/.config"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("runtime"));
        // The XDG rules want the runtime folder open to its owner alone, and programs may refuse
        // one that others can enter.
        QFile::setPermissions(dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The names hold what a list can easily spoil: a space, an é in UTF-8 and a '#', which
        // opens a comment line in M3U and a fragment in a URI.
        for (const char* name : {"my music/caf\xc3\xa9 one.mp3", "my music/two #2.flac", "my music/three.ogg"}) {
            WriteProgramFile(name, "not looked at: the peers read the list only");
            tracks.push_back(ProgramPath(name));
        }
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    }

    void TearDown() override {
        // Audacious ends first, while the bus it talks to still runs. A process that was never
        // started is passed over, as both are in the mpv test.
        for (QProcess* p : {&audacious, &bus}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
        FormTest::TearDown();
    }

    // Saves the playlist of `tracks` under `name` through the Save button.
    QByteArray SaveAs(const char* name) {
        // Filled on the first call only, so the three lists of a test each hold the same three
        // rows, not three, six and nine.
        if (form->TrackPaths.Count() == 0) {
            form->AddAudioFiles(QList<QByteArray>(tracks.begin(), tracks.end()));
        }
        FileDialogAnswer a;
        a.accepted = true;
        a.files << ProgramPath(name);
        dialogs->fileAnswers.push_back(a);
        form->Save->Click();
        EXPECT_TRUE(dialogs->boxes.empty());
        return ProgramPath(name);
    }

    // Returns standard output and error merged. A tool that cannot start, or is killed after 30
    // seconds, gives whatever it wrote, perhaps nothing; callers notice only through a result that
    // does not match.
    QByteArray Run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
        }
        return p.readAll();
    }

    // What mpv plays of the list, in order.
    std::vector<QByteArray> MpvEntries(const QByteArray& list) {
        const QByteArray out = Run("mpv", {"--no-config", "--ao=null", "--vo=null", "--no-video", "--frames=0",
                                           "--msg-level=all=info", "--playlist=" + QFile::decodeName(list)});
        std::vector<QByteArray> entries;
        // Cuts the nine characters of "Playing: ", so "Playing: /x/three.ogg" gives
        // "/x/three.ogg".
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith("Playing: ")) entries.push_back(line.mid(9));
        return entries;
    }

    bool StartAudacious() {
        bus.setProcessEnvironment(env);
        // Without forking, the daemon remains this very process, which TearDown can then end; its
        // address arrives as the first line on standard output.
        bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!bus.waitForReadyRead(10000)) return false;
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(bus.readLine().trimmed()));
        audacious.setProcessEnvironment(env);
        audacious.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        audacious.setStandardOutputFile(QProcess::nullDevice());
        audacious.start("audacious", {"--headless"});
        QDeadlineTimer deadline(20000);
        // A started process does not answer at once, so audtool is asked until it reports an empty
        // playlist. An error text or no output is not "0" and leads to another try.
        while (!deadline.hasExpired()) {
            if (Run("audtool", {"playlist-length"}).trimmed() == "0") return true;
            QTest::qWait(100);
        }
        return false;
    }

    // What audacious makes of the list, added to its empty playlist.
    std::vector<QByteArray> AudaciousEntries(const QByteArray& list) {
        // Drops the entries of the previous list, so that a length above zero comes from this one.
        Run("audtool", {"playlist-clear"});
        Run("audtool", {"playlist-addurl", QFile::decodeName(list)});
        // Audacious reads the list on a thread of its own.
        int length = 0;
        for (QDeadlineTimer deadline(10000); length == 0 && !deadline.hasExpired(); QTest::qWait(50))
            length = Run("audtool", {"playlist-length"}).trimmed().toInt();
        std::vector<QByteArray> entries;
        // Audtool counts songs from 1. After a timeout the length is 0 and the result is empty.
        for (int i = 1; i <= length; ++i)
            entries.push_back(Run("audtool", {"playlist-song-filename", QString::number(i)}).trimmed());
        return entries;
    }

    std::vector<QByteArray> tracks;
    QProcessEnvironment env;
    QProcess bus, audacious;
};

}  // namespace

TEST_F(PeerPlayers, MpvPlaysTheSavedListsEntries) {
    if (QStandardPaths::findExecutable("mpv").isEmpty()) GTEST_SKIP() << "mpv is not installed (tools/deps)";
    StartForm();
    for (const char* name : {"mine.m3u", "mine.m3u8", "mine.pls"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MpvEntries(SaveAs(name)), tracks);
    }
}

TEST_F(PeerPlayers, AudaciousLoadsTheSavedListsEntries) {
    if (QStandardPaths::findExecutable("audacious").isEmpty() || QStandardPaths::findExecutable("audtool").isEmpty())
        GTEST_SKIP() << "audacious is not installed (tools/deps)";
    ASSERT_TRUE(StartAudacious());
    StartForm();
    for (const char* name : {"mine.m3u", "mine.m3u8", "mine.pls"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AudaciousEntries(SaveAs(name)), tracks);
    }
}
