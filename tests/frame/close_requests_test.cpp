// Every close request ends the window and writes the settings; other key
// combinations with Q do nothing.
#include <QFile>
#include <QListView>
#include <QTest>

#include "form_fixture.h"

namespace {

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
            QFile::remove(QFile::decodeName(ProgramPath("Corvanel.ini")));
            StartForm();
            QWidget* receiver = form.get();
            if (std::string(target) == "playlist") {
                form->Label6Click(form->Label6);
                receiver = form->ListBox2->View();
            } else if (std::string(target) == "address field") {
                form->Label3Click(form->Label3);
                receiver = form->Edit1->Line();
            }
            receiver->setFocus();
            QTest::keyClick(receiver, Qt::Key_Q, k.modifiers);
            Deliver();
            EXPECT_EQ(form->isVisible(), !k.closes);
            EXPECT_EQ(SettingsWritten(), k.closes);
            form.reset();
        }
    }
}

TEST_F(CloseRequests, ExitItemsAndClosePicture) {
    struct Case {
        const char* what;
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
