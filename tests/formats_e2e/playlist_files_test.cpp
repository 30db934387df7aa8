// Lists written the way other players write them, loaded with Load and
// played by the real decoder library: each gives the right rows, and each
// row is heard in turn.
#include <QDir>
#include <QFile>

#include "format_media.h"
#include "real_decoder_window.h"

namespace {

// Makes one tone per track, each at its own frequency, so that the captured output tells which
// file was playing. The test writes a list, loads it through the Load button, checks rows, paths
// and titles, then plays it and compares the tones heard with the order of `kTracks`.
class PlaylistFiles : public RealDecoderWindow {
protected:
    void SetUp() override {
        RealDecoderWindow::SetUp();
        // A skip in the base SetUp returns only from that function, so it is checked here before
        // any tone is made.
        if (IsSkipped()) return;
        ASSERT_TRUE(QDir(dir.path()).mkpath("my music"));
        // At 0.6 seconds each tone lasts longer than the three tenths below which TonesHeard drops
        // a run.
        for (const Track& t : kTracks)
            ASSERT_TRUE(MakeTone(QFile::decodeName(ProgramPath(t.path)), KindNamed(t.kind), t.frequency, 44100, 0.6));
    }

    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < form->ListBox2->Count(); ++i) rows << form->TrackPaths.Text(i);
        return rows;
    }

    // The program folder as a file URI's path, percent-encoded.
    QByteArray FolderUri() const { return "file://" + QFile::encodeName(dir.path()).toPercentEncoding("/"); }

    struct Track {
        const char* path;
        const char* kind;
        int frequency;
    };
    static constexpr Track kTracks[] = {
        {"my music/one.flac", "flac", 600}, {"my music/two.ogg", "ogg", 900}, {"my music/three.mp3", "mp3", 1200}};
};

}  // namespace

TEST_F(PlaylistFiles, M3uPlsAndXspfLoadTheirRowsAndEachPlays) {
    const struct {
        const char* name;
        QByteArray content;
        // One title per row in playing order, empty where the list gives none: the PLS names only
        // File3, hence {"", "", "Three"}.
        std::vector<QString> titles;
    } lists[] = {
        {"relative.m3u",
         "#EXTM3U\r\n#EXTINF:1,One\r\nmy music/one.flac\r\n#EXTINF:1,Two\r\n#EXTVLCOPT:start-time=0\r\n"
         "my music/two.ogg\r\n#EXTINF:1,Three\r\nmy music/three.mp3\r\n",
         {"One", "Two", "Three"}},
        {"unsorted.pls",
         "[playlist]\nFile3=my music/three.mp3\nTitle3=Three\nFile1=" + FolderUri() +
             "/my%20music/one.flac\nFile2=my music/two.ogg\nVersion=2\n",
         {"", "", "Three"}},
        {"list.xspf",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" "
         "xmlns=\"http://xspf.org/ns/0/\">\n<trackList>\n<track><location>" +
             FolderUri() +
             "/my%20music/one.flac</location></track>\n"
             "<track><location>my%20music/two.ogg</location></track>\n"
             "<track><location>my%20music/three.mp3</location><title>Three</title></track>\n"
             "</trackList>\n</playlist>\n",
         {"", "", "Three"}},
    };
    const std::vector<QByteArray> paths{ProgramPath(kTracks[0].path), ProgramPath(kTracks[1].path),
                                        ProgramPath(kTracks[2].path)};
    const std::vector<int> frequencies{kTracks[0].frequency, kTracks[1].frequency, kTracks[2].frequency};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        WriteProgramFile(list.name, list.content);
        // Each list needs a fresh window with no rows, because FinishCapture closed the one
        // before.
        StartWindow();
        FileDialogAnswer chosen;
        chosen.accepted = true;
        chosen.files << ProgramPath(list.name);
        dialogs->fileAnswers.push_back(chosen);
        form->Load->Click();
        // With no sound device the player may report that there is none; a different first box
        // fails the test.
        EXPECT_TRUE(dialogs->boxes.empty() || dialogs->boxes.front().text == "No Wave Devices to open");
        // The rows show file names even where the list has titles. For the PLS they also prove the
        // order: File3 is written first but becomes row 3.
        EXPECT_EQ(Rows(), (QStringList{"1. one.flac", "2. two.ogg", "3. three.mp3"}));
        EXPECT_EQ(form->TrackPaths.Paths(), paths);
        EXPECT_EQ(form->TrackPaths.ListTitles(), list.titles);
        EXPECT_EQ(PlayFromTheFirstRow(3), (std::vector<int>{0, 1, 2}));
        std::vector<int> heard = TonesHeard(FinishCapture(), frequencies);
        // Continuous play can return to the first row before the window closes. A capture of 600,
        // 900, 1200, 600 is cut to its first three tones.
        if (heard.size() > 3) heard.resize(3);
        EXPECT_EQ(heard, frequencies);
    }
}
