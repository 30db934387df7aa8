// Cue sheets as playlist rows, against the fake decoder: every way a name
// comes in turns a sheet into its tracks, each row opens its part of the
// file, the list file keeps the rows as they were, and a damaged sheet
// gives rows that say why they cannot play.
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <QWindow>

#include "command_line/open_arguments.h"
#include "ffmpeg_media.h"
#include "form_fixture.h"
#include "track_display/shown_rows.h"
#include "xaudio/xaudio_player.h"

namespace {

using Items = std::vector<QByteArray>;

constexpr char kSheet[] =
    "REM GENRE Test\r\nPERFORMER \"The Testers\"\r\nTITLE \"Three Tones\"\r\nFILE \"album.wav\" WAVE\r\n"
    "  TRACK 01 AUDIO\r\n    TITLE \"Low\"\r\n    INDEX 01 00:00:00\r\n"
    "  TRACK 02 AUDIO\r\n    TITLE \"Middle\"\r\n    PERFORMER \"Guest\"\r\n    INDEX 00 00:07:50\r\n"
    "    INDEX 01 00:08:00\r\n"
    "  TRACK 03 AUDIO\r\n    TITLE \"High\"\r\n    INDEX 01 00:16:00\r\n";

class CueRows : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The sheet names the WAV it was ripped to; the folder has the FLAC.
        WriteProgramFile("album.flac", "");
        WriteProgramFile("album.cue", kSheet);
        sheet = ProgramPath("album.cue");
        flac = ProgramPath("album.flac");
    }
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < form->TrackPaths.Count(); ++i) rows << form->TrackPaths.Text(i);
        return rows;
    }
    bool Drop(const QByteArray& path) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(QFile::decodeName(path))});
        QWindow* window = form->windowHandle();
        const QPoint at(100, 200);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        Deliver();
        return drop.isAccepted();
    }

    const QStringList kRows{"1. The Testers - Low", "2. Guest - Middle", "3. The Testers - High"};
    QByteArray sheet, flac;
};

}  // namespace

TEST_F(CueRows, ASheetComesInAsItsTracksByEveryWay) {
    struct Way {
        const char* name;
        std::function<void()> give;
        bool plays = true;  // as files given so do while nothing plays
    };
    const Way ways[] = {
        {"the command line", [this] { EXPECT_EQ(OpenArguments(*form, {sheet}), Items{}); }},
        {"a drop", [this] { EXPECT_TRUE(Drop(sheet)); }},
        {"a list naming it",
         [this] {
             WriteProgramFile("album.m3u", "#EXTM3U\nalbum.cue\n");
             EXPECT_EQ(OpenArguments(*form, {ProgramPath("album.m3u")}), Items{});
         }},
        {"Open Files",
         [this] {
             FileDialogAnswer chosen;
             chosen.accepted = true;
             chosen.files << sheet;
             dialogs->fileAnswers.push_back(chosen);
             form->OpenClick(form.get());
             EXPECT_TRUE(dialogs->fileRequests.back().filter.contains("*.cue"));
         },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        StartForm();
        Commands();
        way.give();
        EXPECT_EQ(Rows(), kRows);
        EXPECT_EQ(form->TrackPaths.Path(1), sheet + "/2") << "the name a list file keeps";
        const std::string first = "input_open_range 0 600 75 " + flac.toStdString();
        EXPECT_EQ(CommandsMatching("input_open"),
                  way.plays ? std::vector<std::string>{first} : std::vector<std::string>{});
        // Each row opens its part of the file, in CD frames.
        form->PlayTrackAt(1);
        EXPECT_EQ(CommandsMatching("input_open"),
                  std::vector<std::string>{"input_open_range 600 1200 75 " + flac.toStdString()});
        form->GradBtn4Click(form->GradBtn4);
        EXPECT_EQ(CommandsMatching("input_open"),
                  std::vector<std::string>{"input_open_range 1200 -1 75 " + flac.toStdString()});
        form->GradBtn5Click(form->GradBtn5);
        EXPECT_EQ(CommandsMatching("input_open"),
                  std::vector<std::string>{"input_open_range 600 1200 75 " + flac.toStdString()});
        CloseForm();
        WriteProgramFile("Corvanel.pls", "");
    }
}

// The list file holds the rows' names; at the next start the rows are the
// sheet's tracks again. Lists written before, with paths alone, load as
// they did, a folder that happens to end in ".cue" too.
TEST_F(CueRows, TheListFileKeepsTheTracksAndOldListsLoadAsTheyDid) {
    QDir().mkpath(QFile::decodeName(ProgramPath("odd.cue")));
    WriteProgramFile("odd.cue/3", "");
    const QByteArray before = "/m/a.mp3\r\n" + ProgramPath("odd.cue/3") + "\r\n/m/b.cue.mp3\r\n";
    WriteProgramFile("Corvanel.pls", before);
    StartForm();
    EXPECT_EQ(Rows(), (QStringList{"1. a.mp3", "2. 3", "3. b.cue.mp3"}));
    EXPECT_FALSE(form->TrackPaths.Extras(1).Cue);
    EXPECT_EQ(OpenArguments(*form, {sheet}), Items{});
    CloseForm();
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), before + sheet + "/1\r\n" + sheet + "/2\r\n" + sheet + "/3\r\n");

    StartForm();
    EXPECT_EQ(Rows(), (QStringList{"1. a.mp3", "2. 3", "3. b.cue.mp3", "4. The Testers - Low", "5. Guest - Middle",
                                   "6. The Testers - High"}));
    Commands();
    form->PlayTrackAt(5);
    EXPECT_EQ(CommandsMatching("input_open"),
              std::vector<std::string>{"input_open_range 1200 -1 75 " + flac.toStdString()});
}

// Nothing of a damaged sheet stops the program or loses a row: each track
// that cannot play says why in its row.
TEST_F(CueRows, ADamagedSheetGivesRowsThatSayWhy) {
    WriteProgramFile("damaged.cue",
                     "TRACK 01 AUDIO\nTITLE \"Before any file\"\nINDEX 01 00:00:00\n"
                     "FILE \"gone.flac\" WAVE\nTRACK 02 AUDIO\nTITLE \"Gone\"\nINDEX 01 00:00:00\n"
                     "FILE \"album.flac\" WAVE\nTRACK 03 AUDIO\nTITLE \"Late\"\nINDEX 01 05:00:00\n"
                     "TRACK 04 AUDIO\nTITLE \"Early\"\nINDEX 01 01:00:00\nTRACK 05 AUDIO\nINDEX 01 99:00:00");
    WriteProgramFile("empty.cue", "REM nothing\r\n");
    StartForm();
    const std::vector<QByteArray> out =
        OpenArguments(*form, {ProgramPath("damaged.cue"), ProgramPath("empty.cue"), ProgramPath("missing.cue")});
    EXPECT_EQ(Rows(), (QStringList{"1. Before any file (the sheet names no file for it)",
                                   "2. Gone (gone.flac is not there)", "3. Late", "4. Early", "5. Track 05"}));
    EXPECT_EQ(out.size(), 2U) << "the empty and the missing sheet are named";
    // Out of order: the earlier track runs to the file's end, the later
    // starts where it says; a start past the end is the decoder's to tell.
    EXPECT_EQ(form->TrackPaths.Extras(2).Cue->End, -1);
    EXPECT_EQ(form->TrackPaths.Extras(4).Cue->Start, 99 * 60 * 75);
    Commands();
    form->PlayTrackAt(0);
    EXPECT_EQ(CommandsMatching("input_open"),
              std::vector<std::string>{"input_open " + ProgramPath("damaged.cue").toStdString() + "/1"});

    // The sheet gone when a list names its tracks: the rows stay and say so.
    CloseForm();
    QFile::remove(QFile::decodeName(ProgramPath("damaged.cue")));
    StartForm();
    ASSERT_EQ(form->TrackPaths.Count(), 5);
    EXPECT_EQ(form->TrackPaths.Text(1), "2. Track 02 (the cue sheet cannot be read)");
}

// Named from tags, a cue track keeps the sheet's names (the file's tags are
// the album's) and shows its own length.
TEST_F(CueRows, RowsNamedFromTagsKeepTheSheetsNamesAndTheirLengths) {
    ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 44100, 24),
                                     {"-c:a", "flac", "-metadata", "title=Whole Album", "-metadata", "artist=Someone"},
                                     flac.toStdString()));
    StartForm();
    EXPECT_EQ(OpenArguments(*form, {sheet}), Items{});
    form->ArtistTitle1->Click();
    ASSERT_TRUE(form->ArtistTitle1->Checked());
    const QAbstractItemModel* shown = form->ListBox2->View()->model();
    QStringList rows, lengths;
    // The last one's length waits for the file's, read without playing.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            rows.clear();
            lengths.clear();
            for (int i = 0; i < shown->rowCount(); ++i) {
                rows << shown->index(i, 0).data().toString();
                lengths << shown->index(i, 0).data(ShownRows::LengthRole).toString();
            }
            return lengths.back() != "";
        },
        10000));
    EXPECT_EQ(rows, kRows);
    EXPECT_EQ(lengths, (QStringList{"0:08", "0:08", "0:08"}));
}

// What the decoder says against a track it could not open goes into the
// track's row, until the track opens.
TEST_F(CueRows, ATrackTheDecoderRefusesSaysWhyInItsRow) {
    StartForm();
    EXPECT_EQ(OpenArguments(*form, {sheet}), Items{});
    form->PlayTrackAt(2);
    InjectInputState(XA_INPUT_FAILED);
    xa_message why{};
    why.type = XA_MSG_INPUT_ERROR;
    why.u.text = "The track starts at 0:16, after the end of its file (0:10)";
    Inject(why);
    EXPECT_EQ(form->TrackPaths.Text(2),
              "3. The Testers - High (The track starts at 0:16, after the end of its file (0:10))");
    EXPECT_EQ(form->TrackPaths.Text(1), "2. Guest - Middle");
    form->PlayTrackAt(2);
    InjectInputState(XA_INPUT_OPEN);
    EXPECT_EQ(form->TrackPaths.Text(2), "3. The Testers - High");
}
