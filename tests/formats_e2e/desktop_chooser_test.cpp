// Open Files and Load through the desktop's file chooser (a portal of the
// test's own on a private session bus): a name that is not UTF-8 becomes a
// row with its exact bytes and plays; a cancel changes nothing; without a
// portal, Qt's own dialog comes up as before.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

#include "../mpris/private_bus.h"
#include "accepted_names/accepted_audio.h"
#include "fake_portal.h"
#include "format_media.h"
#include "real_decoder_window.h"
#include "widgets/dialogs.h"
#include "widgets/file_dialogs.h"

namespace {

// café.mp3 with the é in Latin-1: not UTF-8, so no QString can name it.
const QByteArray kLatin1Name("caf\xe9.mp3");

class DesktopChooser : public RealDecoderWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(Bus().Running()) << "dbus-daemon did not start";
        RealDecoderWindow::SetUp();
        if (IsSkipped()) return;
        before = CurrentDir();
        ASSERT_EQ(::chdir(QFile::encodeName(dir.path()).constData()), 0);
    }
    void TearDown() override {
        // QTemporaryDir cannot remove names that are not UTF-8.
        for (const QByteArray& path : madeByBytes) ::unlink(path.constData());
        RealDecoderWindow::TearDown();
        if (!before.isEmpty()) {
            EXPECT_EQ(::chdir(before.constData()), 0);
        }
    }

    // The real dialogs, as the program runs them; every other box is
    // answered by the test again afterwards.
    template <typename Click>
    void WithRealDialogs(Click click) {
        SetDialogService(nullptr);
        click();
        auto answering = std::make_unique<RecordingDialogs>();
        dialogs = answering.get();
        SetDialogService(std::move(answering));
    }

    // A tone under a name Qt cannot spell, made in `folder` (bytes).
    void MakeLatin1Tone(const QByteArray& folder, int frequency) {
        const QByteArray made = folder + "/made.mp3";
        ASSERT_TRUE(MakeTone(QFile::decodeName(made), KindNamed("mp3"), frequency, 48000, 0.6));
        madeByBytes << folder + '/' + kLatin1Name;
        ASSERT_EQ(std::rename(made.constData(), madeByBytes.back().constData()), 0);
    }

    static QString FileUri(const QByteArray& path) {
        return QString::fromLatin1(QByteArray("file://") + path.toPercentEncoding("/"));
    }

    // One bus for the whole process: Qt keeps the session bus it first met.
    static PrivateBus& Bus() {
        static PrivateBus bus;
        return bus;
    }

    QByteArray before;
    QList<QByteArray> madeByBytes;
};

TEST_F(DesktopChooser, ANameThatIsNotUtf8BecomesARowWithItsBytesAndPlays) {
    const QByteArray music = ProgramPath("music");
    ASSERT_EQ(::mkdir(music.constData(), 0700), 0);
    MakeLatin1Tone(music, 700);
    FakePortal portal;
    ASSERT_TRUE(portal.Registered());
    portal.uris = {FileUri(music + '/' + kLatin1Name), FileUri(music + "/notes.txt")};
    StartWindow();
    const QByteArray started = CurrentDir();

    WithRealDialogs([&] { form->OpenClick(form.get()); });

    ASSERT_EQ(portal.calls.size(), 1u);
    const OpenFileCall& call = portal.calls[0];
    EXPECT_TRUE(call.multiple);
    EXPECT_EQ(call.currentFolder, started + '\0');
    // The dialog's own filters, pattern for pattern, the first one current.
    const QStringList filter = AudioFilesFilter().split('|');
    ASSERT_EQ(call.filters.size(), filter.size() / 2);
    for (int i = 0; i < call.filters.size(); ++i) {
        EXPECT_EQ(call.filters[i].name, filter[2 * i]);
        QStringList globs;
        for (const PortalFilterPattern& p : call.filters[i].patterns) {
            EXPECT_EQ(p.kind, 0u);
            globs << p.pattern;
        }
        EXPECT_EQ(globs, filter[2 * i + 1].split(';'));
    }
    EXPECT_EQ(call.currentFilter.name, filter[0]);

    ASSERT_EQ(form->TrackPaths.Count(), 1);
    EXPECT_EQ(form->TrackPaths.Path(0), music + '/' + kLatin1Name);
    EXPECT_EQ(form->Label9->Caption(), SkippedNamesText(1));
    EXPECT_EQ(CurrentDir(), music);

    EXPECT_EQ(PlayFromTheFirstRow(1), std::vector<int>{0});
    std::vector<int> heard = TonesHeard(FinishCapture(), {700});
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), 700);
}

TEST_F(DesktopChooser, LoadReadsAListWhoseNameIsNotUtf8) {
    const QByteArray list = ProgramPath("liste\xe9.m3u");
    const QByteArray entry = ProgramPath("tone.mp3");
    {
        madeByBytes << list;
        FILE* f = std::fopen(list.constData(), "wb");
        ASSERT_NE(f, nullptr);
        const QByteArray content = "#EXTM3U\n#EXTINF:1,Tone\ntone.mp3\n";
        std::fwrite(content.constData(), 1, size_t(content.size()), f);
        std::fclose(f);
    }
    ASSERT_TRUE(MakeTone(QFile::decodeName(entry), KindNamed("mp3"), 500, 48000, 0.3));
    FakePortal portal;
    ASSERT_TRUE(portal.Registered());
    portal.uris = {FileUri(list)};
    StartWindow();

    WithRealDialogs([&] { form->LoadClick(form.get()); });

    ASSERT_EQ(portal.calls.size(), 1u);
    EXPECT_FALSE(portal.calls[0].filters.isEmpty());
    ASSERT_EQ(form->TrackPaths.Count(), 1);
    EXPECT_EQ(form->TrackPaths.Path(0), entry);
}

// What the portal answers that is no choice leaves the playlist, the status
// line and the current folder as they were.
TEST_F(DesktopChooser, NoChoiceChangesNothing) {
    const struct {
        const char* what;
        FakePortal::Reply reply;
        QStringList uris;
    } cases[] = {
        {"cancelled", FakePortal::Reply::Cancel, {}},
        {"accepted with nothing", FakePortal::Reply::Choose, {}},
        {"accepted with no local file", FakePortal::Reply::Choose, {"https://example.org/a.mp3"}},
        {"gone while open", FakePortal::Reply::Vanish, {}},
    };
    WriteProgramFile("a.mp3", "x");
    StartWindow();
    form->TrackPaths.Append({ProgramPath("a.mp3")});
    for (const auto& c : cases) {
        FakePortal portal;
        ASSERT_TRUE(portal.Registered()) << c.what;
        portal.reply = c.reply;
        portal.uris = c.uris;
        const QString status = form->Label9->Caption();
        const QByteArray folder = CurrentDir();
        WithRealDialogs([&] { form->OpenClick(form.get()); });
        EXPECT_EQ(portal.calls.size(), 1u) << c.what;
        EXPECT_EQ(form->TrackPaths.Count(), 1) << c.what;
        EXPECT_EQ(form->ListBox2->Count(), 1) << c.what;
        EXPECT_EQ(form->Label9->Caption(), status) << c.what;
        EXPECT_EQ(CurrentDir(), folder) << c.what;
    }
}

// Where no portal answers, Qt's own dialog comes up as it always did.
TEST_F(DesktopChooser, WithoutAPortalQtsOwnDialogComesUp) {
    const struct {
        const char* what;
        bool portal;
    } cases[] = {{"no portal on the bus", false}, {"a portal that refuses", true}};
    StartWindow();
    for (const auto& c : cases) {
        std::unique_ptr<FakePortal> portal;
        if (c.portal) {
            portal = std::make_unique<FakePortal>();
            ASSERT_TRUE(portal->Registered()) << c.what;
            portal->reply = FakePortal::Reply::Fail;
        }
        // Looked for by a timer, not a waiting loop: the call to the portal
        // runs its own loop first, which a waiting loop would hold up.
        bool shown = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&shown] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->reject();
            }
        });
        look.start(10);
        WithRealDialogs([&] { form->OpenClick(form.get()); });
        EXPECT_TRUE(shown) << c.what;
        if (portal) {
            EXPECT_EQ(portal->calls.size(), 1u) << c.what;
        }
        EXPECT_EQ(form->TrackPaths.Count(), 0) << c.what;
    }
}

}  // namespace
