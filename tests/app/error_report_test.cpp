// An error raised in any handler is shown in one box and the program goes
// on; one raised inside Qt's own code ends it once what it holds is saved.
#include <QCoreApplication>
#include <cstdio>
#include <new>

#include "controls/slider.h"
#include "form_fixture.h"
#include "widgets/error_report.h"

// The last character is compared with "." by its code. Letters, digits and "?" sort above it and
// get a full stop; space, "!" and "-" sort below it and do not. Empty text stays empty.
TEST(ErrorBoxText, AddsAFullStopUnlessTheTextEndsLowOrInOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"No MCI device open", "No MCI device open."},
        {"Done.", "Done."},
        {"Ends in space ", "Ends in space "},
        {"Question?", "Question?."},
        {"Dash-", "Dash-"},
        {"Bang!", "Bang!"},
        {"Number 5", "Number 5."},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ErrorBoxText(in), out) << in;
}

class ErrorReport : public FormTest {};

TEST_F(ErrorReport, HandlerErrorIsShownAndTheRestOfTheHandlerSkipped) {
    StartForm();
    bool restRan = false;
    int laterClicks = 0;
    form->Label8->OnClick = [&](TObject*) {
        throw Exception("Cannot open file /x/y.pls");
        restRan = true;
    };
    // A second handler shows that clicks are still served after the error.
    form->Label9->OnClick = [&](TObject*) { ++laterClicks; };
    form->Label8->Click();
    form->Label9->Click();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Cannot open file /x/y.pls.");
    EXPECT_EQ(dialogs->boxes[0].caption, "Corvanel v1.0");
    EXPECT_EQ(dialogs->boxes[0].type, TMsgDlgType::mtError);
    EXPECT_FALSE(restRan);
    EXPECT_EQ(laterClicks, 1);
}

// The command goes out before the error is raised, so "pause" is logged although the view never
// changes. The unchanged button colour shows that the click did not take full effect.
TEST_F(ErrorReport, VideoViewWithoutVideoReportsAfterTheDecoderCommand) {
    StartForm();
    form->Label17Click(form.get());
    // Drops the commands logged so far, leaving only what the click sends.
    Commands();
    const TColor before = form->GradBtn1->FontColor();
    form->GradBtn1->Click();
    EXPECT_EQ(Commands(), std::vector<std::string>{"pause"});
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "No MCI device open.");
    EXPECT_EQ(form->GradBtn1->FontColor(), before);
}

TEST_F(ErrorReport, DecoderThatCannotLoadIsReportedAndTheWindowStillOpens) {
    TForm1Setup setup;
    // StartForm would put in the fake decoder's path, so this test fills in its own setup and
    // calls ShowForm.
    setup.XaudioPath = ProgramPath("missing-xaudio.so");
    ShowForm(setup);
    // Start-up may show further boxes; only the first is examined.
    ASSERT_GE(dialogs->boxes.size(), 1u);
    // It ends in ")", which sorts below ".", so no full stop is added.
    EXPECT_EQ(dialogs->boxes[0].text, "Cannot Load Xaudio DLL (" + QString(ProgramPath("missing-xaudio.so")) + ")");
    EXPECT_EQ(form->ListBox1->Count(), 18);
    EXPECT_EQ(form->Label20->Caption(), "Volume: 70%");
    // Every later command retries the start and shows the same error again.
    dialogs->boxes.clear();
    // The list was cleared just before, so the count of one belongs to this click alone.
    form->GradBtn1->Click();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_TRUE(dialogs->boxes[0].text.startsWith("Cannot Load Xaudio DLL ("));
}

namespace {
// Stands for Qt's own code raising an error inside an event, as its tooltip
// code does when a picture named in a tip eats all memory.
class RaisingInsideQt : public QObject {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::bad_alloc();
        return QObject::event(e);
    }
};
}  // namespace

TEST_F(ErrorReport, AnErrorInsideQtEndsTheProgramWithTheListAndSettingsSaved) {
    GTEST_FLAG_SET(death_test_style, "fast");
    StartForm();
    form->AddAudioFiles({"/m/a.mp3", "/m/b.mp3"});
    form->VolumeSlider->SetPosition(37);
    RaisingInsideQt inside;
    EXPECT_EXIT(
        {
            QEvent e(QEvent::User);
            QCoreApplication::sendEvent(&inside, &e);
        },
        ::testing::ExitedWithCode(1), "std::bad_alloc.\nThe program ends; the playlist and the settings were saved.");
    // What the ended program wrote before it ended.
    EXPECT_EQ(ReadProgramFile("Corvanel.pls"), QByteArray("/m/a.mp3\r\n/m/b.mp3\r\n"));
    EXPECT_TRUE(ReadProgramFile("Corvanel.ini").contains("Vol=37")) << ReadProgramFile("Corvanel.ini").toStdString();
}

TEST(FatalError, WithNothingToSaveTheMessageClaimsNoSave) {
    GTEST_FLAG_SET(death_test_style, "fast");
    SetSaveBeforeFatalEnd({});
    // No box: nobody would answer it here.
    ReportErrorsUnattended(true);
    EXPECT_EXIT(EndOnFatalError("std::bad_alloc"), ::testing::ExitedWithCode(1),
                "std::bad_alloc.\nThe program ends.\n");
    ReportErrorsUnattended(false);
}

TEST(FatalError, WhatCouldNotBeSavedIsSaidAndTheOtherStepsStillRun) {
    GTEST_FLAG_SET(death_test_style, "fast");
    ReportErrorsUnattended(true);
    EXPECT_EXIT(
        {
            SetSaveBeforeFatalEnd({[] { throw Exception("Cannot create file /x/Corvanel.pls"); },
                                   [] { std::fputs("settings written\n", stderr); }});
            EndOnFatalError("std::bad_alloc");
        },
        ::testing::ExitedWithCode(1),
        "settings written\n.*std::bad_alloc.\nThe program ends.\nCannot create file /x/Corvanel.pls.\n");
    ReportErrorsUnattended(false);
}
