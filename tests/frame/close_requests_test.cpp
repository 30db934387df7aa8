// Every close request ends the window and writes the settings; other key
// combinations with Q do nothing.
#include <QFile>
#include <sys/stat.h>
#include <QListView>
#include <QTest>

#include "form_fixture.h"
#include "widgets/error_report.h"
#include "widgets/termination.h"

namespace {

// Starts a fresh form for each way of asking to close, then looks at two results: whether the
// window is still visible and whether the settings file was written. The cases share one program
// folder, so whatever one leaves there has to be removed, or accounted for, before the next.
class CloseRequests : public FormTest {
protected:
    bool SettingsWritten() const { return ReadProgramFile("Corvanel.ini") != "<missing>"; }
};

TEST_F(CloseRequests, CtrlQFromAnyFocusedControl) {
    struct Case {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    const Case keys[] = {
        {"Ctrl+Q", Qt::ControlModifier, true},
        {"Ctrl+Shift+Q", Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Ctrl+Alt+Q", Qt::ControlModifier | Qt::AltModifier, false},
        {"Alt+Q", Qt::AltModifier, false},
        {"Q", Qt::NoModifier, false},
        {"Shift+Q", Qt::ShiftModifier, false},
    };
    const char* targets[] = {"playlist", "address field", "window"};
    for (const char* target : targets) {
        for (const Case& k : keys) {
            SCOPED_TRACE(std::string(k.what) + " on the " + target);
            // A file left by the previous Ctrl+Q would make SettingsWritten true for the
            // combinations that must write nothing.
            QFile::remove(QFile::decodeName(ProgramPath("Corvanel.ini")));
            StartForm();
            QWidget* receiver = form.get();
            if (std::string(target) == "playlist") {
                // Brings up the view that holds the control before focus is given to it; the key
                // then goes to the inner widget, as typing would.
                form->Label6Click(form->Label6);
                receiver = form->ListBox2->View();
            } else if (std::string(target) == "address field") {
                form->Label3Click(form->Label3);
                receiver = form->Edit1->Line();
            }
            receiver->setFocus();
            QTest::keyClick(receiver, Qt::Key_Q, k.modifiers);
            Deliver();
            // Both results follow the same flag: Ctrl+Q hides the window and writes the file,
            // while Ctrl+Shift+Q must leave it visible and the file absent.
            EXPECT_EQ(form->isVisible(), !k.closes);
            EXPECT_EQ(SettingsWritten(), k.closes);
            form.reset();
        }
    }
}

TEST_F(CloseRequests, ExitItemsAndClosePicture) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the form arrives
        // as the argument, since each case has a new one.
        void (*request)(TForm1&);
    };
    const Case cases[] = {
        {"tray Exit", [](TForm1& f) { f.Exit1->Action()->trigger(); }},
        {"Opt Exit", [](TForm1& f) { f.Exit2->Action()->trigger(); }},
        {"close picture", [](TForm1& f) { QTest::mouseClick(f.Image13, Qt::LeftButton, {}, QPoint(3, 3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(QFile::decodeName(ProgramPath("Corvanel.ini")));
        StartForm();
        c.request(*form);
        Deliver();
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(SettingsWritten());
        form.reset();
    }
}

// The settings cannot be written (a folder holds their name, even for
// root): a close asked for at the window shows the error box, a quit from
// outside the window (as the session manager's) writes the error to the
// standard error stream and shows nothing.
TEST_F(CloseRequests, AQuitFromOutsideNeverWaitsOnABox) {
    struct Case {
        const char* what;
        void (*request)(TForm1&);
        bool outside;
    };
    const Case cases[] = {
        {"the session manager's quit",
         [](TForm1&) {
             // Sent to the application object and not to the form, so no widget of the window sees
             // the request first. sendEvent returns only after the event was handled.
             QEvent quit(QEvent::Quit);
             QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
         },
         true},
        {"Opt Exit", [](TForm1& f) { f.Exit2->Action()->trigger(); }, false},
        {"Ctrl+Q", [](TForm1& f) { QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier); }, false},
    };
    ASSERT_EQ(::mkdir(ProgramPath("Corvanel.ini").constData(), 0700), 0);
    const QString error = "Unable to write to " + QString(ProgramPath("Corvanel.ini")) + ".";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartForm();
        // Set up again in each round, because it is given the form and each round has its own.
        ReportUnattendedOnOutsideQuit(form.get());
        // Forgets boxes shown during the start, so that the count below covers the close alone.
        dialogs->boxes.clear();
        ::testing::internal::CaptureStderr();
        c.request(*form);
        Deliver();
        // Ends the capture before any check can leave the test. GoogleTest allows one capture of
        // this stream at a time, so each round has to close its own.
        const std::string errors = ::testing::internal::GetCapturedStderr();
        // This setting does not belong to the form and would outlive it. The outside quit runs
        // first, and the two cases after it expect their error in a box again.
        ReportErrorsUnattended(false);
        EXPECT_FALSE(form->isVisible());
        if (c.outside) {
            EXPECT_TRUE(dialogs->boxes.empty());
            EXPECT_NE(errors.find(error.toStdString()), std::string::npos) << errors;
        } else {
            // Exactly one box: the failed write is reported once, and in the box only, not on the
            // error stream as well.
            ASSERT_EQ(dialogs->boxes.size(), 1u);
            EXPECT_EQ(dialogs->boxes[0].text, error);
            EXPECT_EQ(errors.find("Unable to write"), std::string::npos) << errors;
        }
        form.reset();
    }
}

// Qt draws the part of a menu text after the tab in the shortcut column without binding a key. The
// action's own shortcut is therefore empty, and pressing Ctrl+M must neither change the caption
// nor send an "output_" command.
TEST_F(CloseRequests, TheMuteShortcutIsOnlyShown) {
    StartForm();
    EXPECT_EQ(form->Mute->Action()->text(), "Mute\tCtrl+M");
    EXPECT_TRUE(form->Mute->Action()->shortcut().isEmpty());
    EXPECT_EQ(form->Exit1->Action()->text(), "Exit\tCtrl+Q");
    Commands();
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    Deliver();
    EXPECT_EQ(form->Mute->Caption(), "Mute");
    EXPECT_TRUE(CommandsMatching("output_").empty());
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
