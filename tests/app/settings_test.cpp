// The settings file at start and at close.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <functional>

#include "controls/slider.h"
#include "form_fixture.h"
#include "widgets/rx_slider.h"

namespace {
// Starts the form over a chosen Corvanel.ini and reads its controls, or works the controls, closes
// the form and reads the file back. The restart cases join both halves: what CloseForm leaves in
// the program folder is what the next StartForm loads. The form, that folder and the commands
// recorded by the fake decoder are shared with the fixture, so a test that starts twice has to
// clear whatever the second start must not inherit.
class Settings : public FormTest {
protected:
    void StartWith(const QByteArray& ini) {
        // The file has to be in place before the form exists, because the tests expect its values
        // as soon as StartForm returns.
        WriteProgramFile("Corvanel.ini", ini);
        StartForm();
    }
};
}  // namespace

TEST_F(Settings, ValuesAreClampedParsedAndDefaulted) {
    struct Case {
        const char* ini;
        int volume;
        int station;
        int continuous;
    };
    // Volume is held to 0..100, so 250 gives 100 and -4 gives 0; 0x20 is read as hexadecimal, 32.
    // A missing or unreadable volume gives 70. A station past the list, such as 25, selects
    // nothing (-1), while a missing one selects row 0. Section and key names match in either case.
    const Case cases[] = {
        {"[Control]\nVol=250\n", 100, 0, 0},
        {"[Control]\nVol=0x20\n", 32, 0, 0},
        {"[Control]\nVol=-4\n[Radio]\nItems=25\n", 0, -1, 0},
        {"[Radio]\nItems=-1\n", 70, -1, 0},
        {"[Radio]\nItems=5\n[Equalizer]\nLide=2\n", 70, 5, 2},
        {"[EQUALIZER]\nLIDE=1\n", 70, 0, 1},
        {"[Control]\nVol=garbage\n", 70, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // Reset before the start, not after it, since the input_open check below covers what the
        // start itself sends.
        fake_xa_reset();
        StartWith(c.ini);
        EXPECT_EQ(form->VolumeSlider->Position(), c.volume);
        EXPECT_EQ(form->Label20->Caption(), QString("Volume: %1%").arg(c.volume));
        EXPECT_EQ(form->ListBox1->ItemIndex(), c.station);
        EXPECT_EQ(form->Image39->Tag(), c.continuous);
        // Only a tag of exactly 1 shows the picture of Image40. A stored 2 stays in the tag but is
        // drawn like 0.
        const TImage* look = c.continuous == 1 ? form->Image40 : form->Image41;
        EXPECT_EQ(form->Image39->Picture().Bitmap(), look->Picture().Bitmap());
        // Restoring the station row opens nothing.
        EXPECT_TRUE(CommandsMatching("input_open").empty());
        form.reset();
    }
}

// A click treats any value but 0 as on: 2 goes to 0, not to 1, and the next click gives 1.
TEST_F(Settings, SwitchOfTwoTurnsOffThenOn) {
    StartWith("[Equalizer]\nLide=2\n");
    form->Image39Click(form.get());
    EXPECT_EQ(form->Image39->Tag(), 0);
    form->Image39Click(form.get());
    EXPECT_EQ(form->Image39->Tag(), 1);
}

TEST_F(Settings, WaveLevelIsSentOnlyWhenItDiffersFromZero) {
    // In the expected commands the second number is the wave level and the third the master level,
    // with -1 in the places not being set. A stored 0 therefore yields no command with a wave
    // level.
    StartWith("[Control]\nVolM=0\n");
    EXPECT_EQ(form->PcmTrackBar->Value(), 0);
    EXPECT_EQ(form->Label7->Caption(), "00%");
    // Only the saved master level goes to the decoder.
    EXPECT_EQ(CommandsMatching("set_output_volume"), std::vector<std::string>{"set_output_volume -1 -1 70"});
    // The first form and its commands go away here, so the list compared below holds the second
    // start alone. There 140 is cut to 100, and the wave level is sent before the master level.
    form.reset();
    fake_xa_reset();
    StartWith("[Control]\nVolM=140\n");
    EXPECT_EQ(form->PcmTrackBar->Value(), 100);
    EXPECT_EQ(form->Label7->Caption(), "100%");
    EXPECT_EQ(CommandsMatching("set_output_volume"),
              (std::vector<std::string>{"set_output_volume -1 100 -1", "set_output_volume -1 -1 70"}));
}

TEST_F(Settings, FirstCloseWritesTheTwelveKeysInOrder) {
    StartForm();
    CloseForm();
    // The whole file is compared, so order, letter case and defaults all count. A setting written
    // only once it is chosen must stay out of this text.
    EXPECT_EQ(ReadProgramFile("Corvanel.ini"),
              QByteArray("[Equalizer]\nlide=0\nRock=0\n[Playlist]\nPlaylist=0\nColor=0\n"
                         "[Radio]\nPlaylist=0\nColor=0\nItems=0\nEdit=0\n"
                         "[Control]\nPainel=0\nColor=0\nVol=70\nVolM=100\n"));
}

// The files replaced in a folder, in order, while `body` runs.
std::vector<std::string> ReplacedWhile(const QByteArray& folder, const std::function<void()>& body) {
    // Non-blocking, so that the read loop below ends when the queue is empty; a blocking read
    // would wait forever for another event.
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // IN_MOVED_TO reports a file renamed into the folder, which is how a finished file replaces
    // the old one; writing to a temporary file is not reported. The watch is set before the body
    // runs, and the kernel queues the events until they are read.
    EXPECT_GE(::inotify_add_watch(fd, folder.constData(), IN_MOVED_TO), 0);
    body();
    std::vector<std::string> names;
    // The bytes are read through an inotify_event pointer, so the buffer needs that type's
    // alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            names.emplace_back(e->name);
            // Records vary in size: len counts the name with its zero padding, so the next record
            // starts after the header plus len.
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    ::close(fd);
    return names;
}

TEST_F(Settings, TheCloseWritesTheListFirstAndTheSettingsInOneReplacement) {
    StartForm();
    form->AddAudioFiles({"/m/a.mp3"});
    form->VolumeSlider->SetPosition(37);
    const std::vector<std::string> replaced = ReplacedWhile(QFile::encodeName(dir.path()), [&] { CloseForm(); });
    // The list may have been written when it changed; at the close it comes
    // before the settings, which are replaced once.
    const std::vector<std::string> listFirst{"Corvanel.pls", "Corvanel.ini"};
    EXPECT_TRUE(replaced == listFirst || replaced == std::vector<std::string>{"Corvanel.ini"})
        << ::testing::PrintToString(replaced);
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/m/a.mp3\r\n"));
    EXPECT_TRUE(ReadProgramFile("Corvanel.ini").contains("Vol=37"));
    // A session that changed nothing writes nothing at its close.
    StartForm();
    EXPECT_EQ(ReplacedWhile(QFile::encodeName(dir.path()), [&] { CloseForm(); }), std::vector<std::string>{});
}

TEST_F(Settings, PlaylistViewSurvivesARestart) {
    StartForm();
    form->Label6Click(form.get());
    CloseForm();
    const QByteArray ini = ReadProgramFile("Corvanel.ini");
    // Colours are stored as decimal numbers: 65280 is 0x00FF00, the clLime expected on the label
    // after the restart.
    EXPECT_TRUE(ini.contains("[Playlist]\nPlaylist=1\nColor=65280\n")) << ini.toStdString();
    StartForm();
    EXPECT_TRUE(form->ListBox2->Visible());
    EXPECT_EQ(form->Label6->FontColor(), clLime);
    EXPECT_EQ(form->Clear->Caption(), "Clear");
    EXPECT_TRUE(form->Save->Enabled());
}

// What a view shows: the label colours, the action row and the panels.
struct ViewLooks {
    std::vector<TColor> labels;
    std::vector<std::tuple<QString, QString, bool, TColor>> buttons;
    std::vector<bool> panels;
    // Compares every member, so a field added here is checked without further code.
    bool operator==(const ViewLooks&) const = default;
};

// GoogleTest finds this by the argument's type when a comparison fails. It prints the buttons
// only; if both sides print alike, the difference is in the labels or panels.
void PrintTo(const ViewLooks& v, std::ostream* os) {
    for (const auto& [caption, hint, enabled, color] : v.buttons)
        *os << '"' << caption.toStdString() << "\" (" << hint.toStdString() << (enabled ? ", enabled" : ", greyed")
            << ", " << color << ") ";
}

ViewLooks LooksOf(const TForm1& f) {
    ViewLooks v;
    for (const TLabel* l : {f.Label2, f.Label3, f.Label6, f.Label17}) v.labels.push_back(l->FontColor());
    for (const TGradBtn* b : {f.Clear, f.Del, f.Load, f.Save})
        v.buttons.emplace_back(b->Caption(), b->Hint(), b->Enabled(), b->FontColor());
    // The element type is spelled out because the controls are of different classes, from which no
    // common list type can be deduced.
    for (const TControl* c : std::initializer_list<const TControl*>{f.ListBox1, f.Edit1, f.ListBox2, f.Panel2})
        v.panels.push_back(c->Visible());
    return v;
}

TEST_F(Settings, AStoredViewComesBackAsChoosingItShowsIt) {
    // The video view is left out because a restart shows the view beneath it instead.
    const std::pair<const char*, void (TForm1::*)(TObject*)> views[] = {
        {"control", &TForm1::Label2Click},
        {"radio", &TForm1::Label3Click},
        {"playlist", &TForm1::Label6Click},
    };
    for (const auto& [name, choose] : views) {
        SCOPED_TRACE(name);
        StartForm();
        (form.get()->*choose)(form.get());
        const ViewLooks chosen = LooksOf(*form);
        form->Clear->Click();
        // Taken after a click on Clear, so the restarted form must match both at rest and in how
        // that button acts.
        const ViewLooks clicked = LooksOf(*form);
        CloseForm();
        StartForm();
        EXPECT_EQ(LooksOf(*form), chosen);
        // The first click acts in the view the window shows.
        form->Clear->Click();
        EXPECT_EQ(LooksOf(*form), clicked);
        CloseForm();
        ::unlink(ProgramPath("Corvanel.ini").constData());
    }
}

TEST_F(Settings, TheRadioViewKeepsItsStation) {
    StartForm();
    form->Label3Click(form.get());
    form->ListBox1->SetItemIndex(4);
    CloseForm();
    StartForm();
    EXPECT_TRUE(form->ListBox1->Visible());
    EXPECT_TRUE(form->Edit1->Visible());
    EXPECT_EQ(form->ListBox1->ItemIndex(), 4);
    EXPECT_EQ(form->Label3->FontColor(), clLime);
    EXPECT_EQ(form->Clear->Caption(), "off");
    EXPECT_FALSE(form->Del->Enabled());
}

TEST_F(Settings, VideoViewStoresTheViewBeneathItAndStartsWithoutIt) {
    StartForm();
    form->Label2Click(form.get());
    form->Label17Click(form.get());
    // Three clicks take the switch from 0 to 1, 0 and 1 again, hence lide=1 in the file.
    form->Image39Click(form.get());
    form->Image39Click(form.get());
    form->Image39Click(form.get());
    CloseForm();
    const QByteArray ini = ReadProgramFile("Corvanel.ini");
    // The video view hides nothing, but it lights its own label.
    EXPECT_TRUE(ini.contains("[Control]\nPainel=1\nColor=8421376\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("[Equalizer]\nlide=1\n")) << ini.toStdString();
    StartForm();
    EXPECT_TRUE(form->Panel2->Visible());
    EXPECT_FALSE(form->Panel3->Visible());
    EXPECT_EQ(form->Image39->Tag(), 1);
}

TEST_F(Settings, BothListsStoredEndsInThePlaylistView) {
    // Both sections ask to be shown, but the views exclude each other: the playlist wins and the
    // radio's list and edit field stay hidden.
    StartWith("[Radio]\nPlaylist=1\nEdit=1\n[Playlist]\nPlaylist=1\n");
    EXPECT_TRUE(form->ListBox2->Visible());
    EXPECT_FALSE(form->ListBox1->Visible());
    EXPECT_FALSE(form->Edit1->Visible());
}

TEST_F(Settings, OtherSectionsAndTheRockTagAreKept) {
    StartWith("[Mine]\nkeep=me\n[Equalizer]\nRock=77\n");
    EXPECT_EQ(form->Image26->Tag(), 77);
    CloseForm();
    const QByteArray ini = ReadProgramFile("Corvanel.ini");
    // Keys already in the file keep their place and missing ones are added at the end of their
    // section, so lide follows Rock here, though a new file has it first.
    EXPECT_TRUE(ini.startsWith("[Mine]\nkeep=me\n[Equalizer]\nRock=77\nlide=0\n")) << ini.toStdString();
}

TEST_F(Settings, FailedWriteIsReportedAndTheProgramStillEnds) {
    StartForm();
    {
        // The empty list still fits.
        const FileSizeLimit full(4);
        CloseForm();
    }
    // Stops the test here if no box came up, since the next line reads the first one.
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Unable to write to " + QString(ProgramPath("Corvanel.ini")) + ".");
    // The list file is still written at exit.
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray());
}
