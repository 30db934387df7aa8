// The video panel of the main window: opening videos through the menus,
// the transport buttons in the video view, and the pictures in Panel3.
#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <chrono>

#include "controls/slider.h"
#include "form_fixture.h"
#include "video_host.h"
#include "video_media.h"

namespace {

// Picks the first entry of the popup menu whose caption is exactly "Open Video". The result is
// null when no caption matches, so renaming the menu entry shows up in the tests as a missing
// item.
TMenuItem* OpenVideoItem(TForm1& form) {
    for (TMenuItem* item : form.RxPopupMenu1->Items())
        if (item->Caption() == "Open Video") return item;
    return nullptr;
}

// Compares channel by channel and ignores alpha. Each difference must stay below 40, so a wanted
// 128 accepts 89 to 167: enough room for a decoded and scaled picture, yet far too little to
// confuse the full-strength corner colours with one another.
bool Near(QRgb got, QRgb want) {
    return std::abs(qRed(got) - qRed(want)) < 40 && std::abs(qGreen(got) - qGreen(want)) < 40 &&
           std::abs(qBlue(got) - qBlue(want)) < 40;
}

// Averages the three channels over all pixels, from 0 for black to 255 for white. The image must
// have at least one pixel, as the sum is divided by its area.
double MeanLevel(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += qRed(p) + qGreen(p) + qBlue(p);
        }
    return sum / (3.0 * image.width() * image.height());
}

class VideoPanel : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        StartForm();
        // Commands() hands over the commands gathered so far and empties the list. Calling it here
        // drops what starting the form sent, so that a test sees only what its own clicks cause.
        Commands();
    }

    void OpenThroughMenu(const std::vector<std::string>& paths) {
        FileDialogAnswer answer;
        answer.accepted = true;
        for (const std::string& p : paths) answer.files.append(QByteArray::fromStdString(p));
        // The answer has to be queued before the click, because a file dialog that finds no queued
        // answer counts as cancelled.
        dialogs->fileAnswers.push_back(answer);
        TMenuItem* item = OpenVideoItem(*form);
        ASSERT_NE(item, nullptr);
        item->Click();
    }

    // Delivers waiting events first, so that pictures already handed over reach the panel before
    // it is grabbed. The fixed pixel format lets two grabs be compared with == on their pixels
    // alone.
    QImage PanelPicture() {
        Deliver();
        return form->Panel3->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Delivers events until the panel shows something other than before.
    bool WaitForPictureOtherThan(const QImage& before) {
        return WaitUntil([&] { return PanelPicture() != before; });
    }

    // Plays in the video view: true once a picture replaced what it showed.
    bool PlayInTheVideoView() {
        form->Label17Click(form.get());
        // Taken after the switch to the video view and before Play. Any earlier and the panel is
        // not yet the one being shown; any later and a video picture might already be mistaken for
        // the caption.
        const QImage caption = PanelPicture();
        form->GradBtn1->Click();
        return WaitForPictureOtherThan(caption);
    }

    // The pictures arrive from the library's thread through the event loop.
    bool WaitForModeStopped() {
        return WaitUntil([&] {
            Deliver();
            return form->MediaPlayer1->Mode() == TMPModes::mpStopped;
        });
    }
};

TEST_F(VideoPanel, BothMenuItemsAskForAVideoAndOpenTheFirstChosen) {
    TMenuItem* items[] = {OpenVideoItem(*form), form->OpenOpenDir1};
    for (TMenuItem* item : items) {
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->Caption().toStdString());
        // Silver is neither the expected colour nor left from the previous round, so lime
        // afterwards proves that this very click set it.
        form->GradBtn1->SetFontColor(clSilver);
        dialogs->fileRequests.clear();
        FileDialogAnswer answer;
        answer.accepted = true;
        answer.files = {QByteArray::fromStdString(video_media::Corners()),
                        QByteArray::fromStdString(video_media::Avi())};
        dialogs->fileAnswers.push_back(answer);
        // A name left from an earlier use must not be offered again: the request is expected to
        // carry an empty file name.
        form->OpenDialog->FileName = "left over";
        const QString folder = QString::fromLocal8Bit(CurrentDir());
        item->Click();

        ASSERT_EQ(dialogs->fileRequests.size(), 1u);
        const FileDialogRequest& r = dialogs->fileRequests[0];
        EXPECT_FALSE(r.save);
        EXPECT_EQ(r.filter, "Files Avi|*.avi|Files Wmv|*.wmv|Files Mpeg|*.mpeg");
        EXPECT_EQ(r.filterIndex, 1);
        EXPECT_EQ(r.initialDir, folder);
        EXPECT_EQ(r.fileName, "");
        EXPECT_TRUE(r.allowMultiSelect);

        EXPECT_TRUE(dialogs->boxes.empty());
        EXPECT_TRUE(form->MediaPlayer1->IsOpen());
        EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpStopped);
        // The two chosen files differ in length, 2 s and 3 s. The accepted 1800 to 2200 ms
        // therefore also tells which of them was opened.
        EXPECT_NEAR(form->MediaPlayer1->Length(), 2000, 200) << "the first file, not the second";
        EXPECT_EQ(form->GradBtn1->FontColor(), clLime);
        // Neither shows the panel nor touches the audio.
        EXPECT_FALSE(form->Panel3->Visible());
        EXPECT_TRUE(Commands().empty());
    }
}

TEST_F(VideoPanel, CancellingChangesNothing) {
    OpenThroughMenu({video_media::Corners()});
    // Opening the first video turned the button lime. Back at silver, it would show whether the
    // cancelled dialog still runs the code that follows a successful open.
    form->GradBtn1->SetFontColor(clSilver);
    dialogs->fileRequests.clear();
    OpenVideoItem(*form)->Click();  // no answer queued: cancelled
    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    EXPECT_TRUE(form->MediaPlayer1->IsOpen());
    EXPECT_NEAR(form->MediaPlayer1->Length(), 2000, 200);
    EXPECT_EQ(form->GradBtn1->FontColor(), clSilver);
    EXPECT_TRUE(dialogs->boxes.empty());
}

struct FormatCase {
    const char* name;
    std::string (*make)();
};

// Listings show the case, not the bytes of its pointers.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, since VideoPanel already brings the test base class;
// TestWithParam would bring in a second one.
class VideoPanelFormats : public VideoPanel, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(VideoPanelFormats, PlayInTheVideoViewPausesTheTrackAndShowsMovingPictures) {
    OpenThroughMenu({GetParam().make()});
    form->Label17Click(form.get());
    form->GradBtn1->SetFontColor(clSilver);
    const QImage caption = PanelPicture();
    // A wholly black panel has a mean of 0, so even a little lettering on a dark ground passes
    // this low limit.
    EXPECT_GT(MeanLevel(caption), 0.5) << "the caption shows while no picture covers the panel";

    form->GradBtn1->Click();
    // The one command comes from the Play button itself: in the video view it pauses the audio
    // track instead of starting it.
    EXPECT_EQ(Commands(), std::vector<std::string>{"pause"});
    EXPECT_EQ(form->GradBtn1->FontColor(), clLime);
    EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpPlaying);
    ASSERT_TRUE(WaitForPictureOtherThan(caption));
    const QImage first = PanelPicture();
    EXPECT_EQ(first.size(), QSize(246, 149));
    EXPECT_GT(MeanLevel(first), 40) << "a bright pattern, not black";
    ASSERT_TRUE(WaitForPictureOtherThan(first)) << "the picture moves";
    EXPECT_GT(form->MediaPlayer1->Position(), 0);
    // The video is left to run to its end, 3 s for these files, well within the 30 s that
    // WaitUntil allows.
    ASSERT_TRUE(WaitForModeStopped());
    EXPECT_EQ(form->MediaPlayer1->Position(), form->MediaPlayer1->Length());
}

INSTANTIATE_TEST_SUITE_P(Files, VideoPanelFormats,
                         ::testing::Values(FormatCase{"Avi", &video_media::Avi}, FormatCase{"Wmv", &video_media::Wmv},
                                           FormatCase{"Mpeg1", &video_media::Mpeg1},
                                           FormatCase{"Mpeg2", &video_media::Mpeg2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoPanel, A640x480VideoIsSqueezedIntoThePanel) {
    OpenThroughMenu({video_media::Corners()});
    ASSERT_TRUE(PlayInTheVideoView());
    // The 64 x 48 corners of the 640 x 480 picture shrink to about 24.6 x 14.9 pixels in the 246 x
    // 149 panel. The point (8, 5) lies well inside the first one, and (237, 143) inside the
    // opposite one, which begins near (221, 134).
    ASSERT_TRUE(WaitUntil([&] { return Near(PanelPicture().pixel(8, 5), qRgb(255, 0, 0)); }));
    const QImage p = PanelPicture();
    // Four different colours make a mirrored picture or exchanged colour channels visible, and the
    // grey centre shows that the corners did not spread.
    EXPECT_TRUE(Near(p.pixel(237, 5), qRgb(0, 255, 0)));
    EXPECT_TRUE(Near(p.pixel(8, 143), qRgb(0, 0, 255)));
    EXPECT_TRUE(Near(p.pixel(237, 143), qRgb(255, 255, 0)));
    EXPECT_TRUE(Near(p.pixel(123, 74), qRgb(128, 128, 128)));
}

TEST_F(VideoPanel, AtDoubleSizeThePictureFillsTheDoubledPanel) {
    OpenThroughMenu({video_media::Corners()});
    ASSERT_TRUE(PlayInTheVideoView());
    ASSERT_TRUE(WaitUntil([&] { return Near(PanelPicture().pixel(8, 5), qRgb(255, 0, 0)); }));
    // Doubled while the video is open and showing, so the picture has to follow a change of size
    // and not just the size at opening.
    form->ToggleDoubleSize();
    ASSERT_EQ(form->Panel3->size(), QSize(492, 298));
    // The corners of the picture in the corners of the panel, each twice as
    // far in as at the designed size.
    EXPECT_TRUE(WaitUntil([&] { return Near(PanelPicture().pixel(474, 286), qRgb(255, 255, 0)); }));
    // Grabbed only after the far corner turned yellow. That point, (474, 286), lies outside the
    // designed 246 x 149, so a picture still drawn at the old size cannot reach it.
    const QImage p = PanelPicture();
    EXPECT_TRUE(Near(p.pixel(16, 10), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(p.pixel(474, 10), qRgb(0, 255, 0)));
    EXPECT_TRUE(Near(p.pixel(16, 286), qRgb(0, 0, 255)));
}

TEST_F(VideoPanel, ASecondVideoReplacesTheFirst) {
    OpenThroughMenu({video_media::Avi()});
    form->Label17Click(form.get());
    const QImage caption = PanelPicture();
    form->GradBtn1->Click();
    ASSERT_TRUE(WaitForPictureOtherThan(caption));

    OpenThroughMenu({video_media::Corners()});
    EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpStopped);
    EXPECT_NEAR(form->MediaPlayer1->Length(), 2000, 200);
    // The grab delivers pending events first, so a late picture of the replaced video would show
    // up here as a difference from the caption.
    EXPECT_EQ(PanelPicture(), caption) << "the first video's picture is gone";
    form->GradBtn1->Click();
    EXPECT_TRUE(WaitUntil([&] { return Near(PanelPicture().pixel(8, 5), qRgb(255, 0, 0)); }));
}

TEST_F(VideoPanel, AFileThatCannotBePlayedIsReportedAndLeavesNoVideoOpen) {
    const std::pair<std::string (*)(), QString> cases[] = {
        {&video_media::Garbage, "Invalid data found when processing input."},
        {&video_media::Missing, "No such file or directory."},
        {&video_media::Damaged, "Invalid data found when processing input."},
        {&video_media::FolderNamedAvi, "Unknown error code."},
    };
    for (const auto& [make, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        // Each round starts with a good video open, which shows that a failed open also closes the
        // one before it instead of keeping it.
        OpenThroughMenu({video_media::Corners()});
        ASSERT_TRUE(form->MediaPlayer1->IsOpen());
        // Set after the good open, which colours the button lime; it must still be silver once the
        // bad file has been refused.
        form->GradBtn1->SetFontColor(clSilver);
        dialogs->boxes.clear();
        OpenThroughMenu({make()});
        ASSERT_EQ(dialogs->boxes.size(), 1u);
        EXPECT_EQ(dialogs->boxes[0].text, text);
        EXPECT_EQ(dialogs->boxes[0].caption, "Corvanel v1.0");
        EXPECT_EQ(dialogs->boxes[0].type, TMsgDlgType::mtError);
        EXPECT_FALSE(form->MediaPlayer1->IsOpen());
        EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpNotReady);
        EXPECT_EQ(form->GradBtn1->FontColor(), clSilver);
    }
}

TEST_F(VideoPanel, TransportInTheVideoViewWithNoVideoSendsTheDecoderCommandThenReports) {
    form->Label17Click(form.get());
    form->GradBtn1->SetFontColor(clSilver);
    // Play and Pause both send "pause" and Stop sends "stop". The audio command goes out even
    // though the video part of the same click then fails with a message.
    const std::pair<TGradBtn*, const char*> cases[] = {
        {form->GradBtn1, "pause"}, {form->GradBtn2, "pause"}, {form->GradBtn3, "stop"}};
    for (const auto& [button, command] : cases) {
        SCOPED_TRACE(command);
        dialogs->boxes.clear();
        button->Click();
        // Because Commands() empties the list, each round sees only its own button's command.
        EXPECT_EQ(Commands(), std::vector<std::string>{command});
        ASSERT_EQ(dialogs->boxes.size(), 1u);
        EXPECT_EQ(dialogs->boxes[0].text, "No MCI device open.");
    }
    EXPECT_EQ(form->GradBtn1->FontColor(), clSilver);
}

TEST_F(VideoPanel, PauseTogglesAndStopStopsTheVideo) {
    OpenThroughMenu({video_media::Avi()});
    form->Label17Click(form.get());
    form->GradBtn1->Click();
    // The test delivers no events between a click and its check, so the new mode has to be visible
    // as soon as the click returns.
    EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpPlaying);
    form->GradBtn2->Click();
    EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpPaused);
    form->GradBtn2->Click();
    EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpPlaying);
    form->GradBtn3->Click();
    EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpStopped);
    // One command for each of the four clicks, in order. The second press of Pause resumes the
    // video, yet still sends "pause" to the audio side, not "play".
    EXPECT_EQ(Commands(), (std::vector<std::string>{"pause", "pause", "pause", "stop"}));
    EXPECT_TRUE(dialogs->boxes.empty());
}

// Once Pause has returned the panel keeps the picture it showed, even with
// pictures that came before the pause still unread, and the position stays
// at the pause's, however many events the window delivers, until the video
// resumes.
TEST_F(VideoPanel, PauseHoldsThePictureAndThePlaceUntilResumed) {
    OpenThroughMenu({video_media::Avi()});
    ASSERT_TRUE(PlayInTheVideoView());
    // Waits until the video is past 500 ms, so that the pause falls in the middle of the 3 s and a
    // place near zero would stand out.
    ASSERT_TRUE(WaitUntil([&] {
        Deliver();
        return form->MediaPlayer1->Position() > 500;
    }));
    // The window is busy for a moment: pictures wait unread, then Pause.
    QThread::msleep(150);
    // At 25 pictures a second one is due every 40 ms, so the 150 ms without event delivery leave
    // about three of them unread when Pause is clicked.
    form->GradBtn2->Click();
    ASSERT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpPaused);
    // Grabbed directly and not through PanelPicture(), which would deliver events first: a picture
    // arriving late would then become part of the reference and go unnoticed.
    const QImage held = form->Panel3->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int position = form->MediaPlayer1->Position();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    bool kept = true;
    while (kept && std::chrono::steady_clock::now() < until) {
        // PanelPicture() comes first in the condition, so the mode is read after the events of
        // this round were delivered.
        kept = PanelPicture() == held && form->MediaPlayer1->Mode() == TMPModes::mpPaused;
        QThread::msleep(20);
    }
    EXPECT_TRUE(kept) << "a picture or a mode of before the pause came after it";
    // The place may still move forward a little when the pause's own message is read, but not
    // back. Staying less than 400 ms ahead shows that the position did not run on through the
    // wait.
    EXPECT_GE(form->MediaPlayer1->Position(), position) << "the pause's own place, not an older one";
    EXPECT_LT(form->MediaPlayer1->Position(), position + 400);
    const int paused_at = form->MediaPlayer1->Position();
    Deliver();
    EXPECT_EQ(form->MediaPlayer1->Position(), paused_at);

    form->GradBtn2->Click();
    EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpPlaying);
    // Compared with the held picture, so it takes a new one after the resume to pass.
    EXPECT_TRUE(WaitForPictureOtherThan(held));
    EXPECT_TRUE(WaitUntil([&] {
        Deliver();
        return form->MediaPlayer1->Position() > paused_at;
    }));
}

TEST_F(VideoPanel, OutsideTheVideoViewTheButtonsLeaveTheVideoAlone) {
    OpenThroughMenu({video_media::Avi()});
    form->Label17Click(form.get());
    form->GradBtn1->Click();
    form->Label6Click(form.get());  // "Pls": the video goes on behind
    EXPECT_FALSE(form->Panel3->Visible());
    // Drops the "pause" that starting the video sent, so the next check sees the Stop button
    // alone.
    Commands();
    form->GradBtn3->Click();
    EXPECT_EQ(Commands(), std::vector<std::string>{"stop"});
    EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpPlaying);
    form->GradBtn2->Click();
    EXPECT_EQ(form->MediaPlayer1->Mode(), TMPModes::mpPlaying);
    form->GradBtn1->Click();
    // Outside the video view the second and first buttons send "pause" and "play" to the audio
    // side, unlike in the video view, where both send "pause".
    EXPECT_EQ(Commands(), (std::vector<std::string>{"pause", "play"}));
}

TEST_F(VideoPanel, WhileTheVideoPlaysTheSeekBarTakesItsLength) {
    OpenThroughMenu({video_media::Avi()});
    form->Label17Click(form.get());
    form->GradBtn1->Click();
    // An audio position message arrives while the video plays. Its 400 is far from the video's
    // length of about 3000 ms, so the slider's maximum tells which of the two set it.
    xa_message m{};
    m.type = XA_MSG_INPUT_POSITION;
    m.u.position = {0, 400};
    Inject(m);
    EXPECT_EQ(form->SeekSlider->Maximum(), form->MediaPlayer1->Length());
}

}  // namespace
