// The tray icon's clicks, the window's state and visibility they drive, the
// tray menu's default item and what its items run.
#include <QImage>
#include <QMenu>
#include <QTest>

#include "form_fixture.h"

namespace {

// Drives a started form through its tray icon and popup menus and checks what follows in the
// window, the menu items, the playlist and the commands sent to the player. The fixture starts the
// form before each test, and Run turns an Event into the signal, action or mouse click a user
// would cause, then calls Deliver before anything is checked. The window's state, the default item
// and the ticks live in the form, so steps within a test build on each other and their order
// matters. The two tests at the end need no form and work on menu items of their own.
enum class Event { TrayClick, TrayDoubleClick, Restore, Minimise, MinimisePicture, OptMinimise };

class Tray : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        StartForm();
    }
    // Deliver runs after each event rather than once per list, so a second click meets the window
    // as the first one left it.
    void Run(Event e) {
        QSystemTrayIcon& icon = form->RxTrayIcon1->Icon();
        switch (e) {
        case Event::TrayClick: emit icon.activated(QSystemTrayIcon::Trigger); break;
        // The press of the first click, then the double click.
        case Event::TrayDoubleClick:
            emit icon.activated(QSystemTrayIcon::Trigger);
            emit icon.activated(QSystemTrayIcon::DoubleClick);
            break;
        case Event::Restore: form->Restore1->Action()->trigger(); break;
        case Event::Minimise: form->Minimized1->Action()->trigger(); break;
        // The picture is clicked with a real mouse click at a point in its own coordinates, so the
        // path from the mouse to the handler is covered as well, unlike the menu cases, which
        // trigger their actions directly.
        case Event::MinimisePicture: QTest::mouseClick(form->Image16, Qt::LeftButton, {}, QPoint(3, 3)); break;
        case Event::OptMinimise: form->Minimizar1->Action()->trigger(); break;
        }
        Deliver();
    }
};

TEST_F(Tray, ClicksDriveTheWindowState) {
    // Offscreen there is no tray: minimising keeps the window on the task
    // bar instead of hiding it.
    ASSERT_FALSE(form->RxTrayIcon1->Active());
    // The form's own state and Qt's minimised flag are kept apart because they can disagree: after
    // Minimise the form still reports wsNormal while isMinimized() is true. A tray click that
    // hides the window sets both.
    struct Case {
        const char* what;
        std::vector<Event> events;
        TWindowState state;
        bool shown, minimised;
    };
    // The last cases mix the two ways of minimising. For Minimise, TrayClick, TrayClick the window
    // is first minimised but shown, the first click hides it with wsMinimized, and the second
    // brings it back as wsNormal, shown and not minimised. A tray click on a minimised window
    // therefore hides it and does not restore it.
    const Case cases[] = {
        {"start", {}, TWindowState::wsNormal, true, false},
        {"tray click", {Event::TrayClick}, TWindowState::wsMinimized, false, true},
        {"two tray clicks", {Event::TrayClick, Event::TrayClick}, TWindowState::wsNormal, true, false},
        {"three tray clicks",
         {Event::TrayClick, Event::TrayClick, Event::TrayClick},
         TWindowState::wsMinimized,
         false,
         true},
        {"restore after a tray click", {Event::TrayClick, Event::Restore}, TWindowState::wsNormal, true, false},
        {"restore when shown", {Event::Restore}, TWindowState::wsNormal, true, false},
        {"minimise", {Event::Minimise}, TWindowState::wsNormal, true, true},
        {"minimise picture", {Event::MinimisePicture}, TWindowState::wsNormal, true, true},
        {"Opt minimise", {Event::OptMinimise}, TWindowState::wsNormal, true, true},
        {"Opt minimise, two tray clicks",
         {Event::OptMinimise, Event::TrayClick, Event::TrayClick},
         TWindowState::wsNormal,
         true,
         false},
        {"minimise, tray click", {Event::Minimise, Event::TrayClick}, TWindowState::wsMinimized, false, true},
        {"minimise, two tray clicks",
         {Event::Minimise, Event::TrayClick, Event::TrayClick},
         TWindowState::wsNormal,
         true,
         false},
        {"minimise, restore", {Event::Minimise, Event::Restore}, TWindowState::wsNormal, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has already started a form, and later rounds find the one of the previous case. It
        // is destroyed before the next is started, so no case inherits a hidden or minimised
        // window.
        form.reset();
        StartForm();
        for (Event e : c.events) Run(e);
        EXPECT_EQ(form->WindowState(), c.state);
        EXPECT_EQ(form->isVisible(), c.shown);
        EXPECT_EQ(form->isMinimized(), c.minimised);
    }
}

TEST_F(Tray, IconShowsTheWindowIconAndMenu) {
    EXPECT_FALSE(form->RxTrayIcon1->Icon().icon().isNull());
    // QIcon has no equality operator. Equal cache keys mean that both icons share the same
    // contents.
    EXPECT_EQ(form->RxTrayIcon1->Icon().icon().cacheKey(), form->windowIcon().cacheKey());
    EXPECT_EQ(form->RxTrayIcon1->PopupMenu, form->RxPopupMenu4);
    EXPECT_EQ(form->RxTrayIcon1->Hint(), "Corvanel v1.0");
}

TEST_F(Tray, TitleItemIsTheBoldDefaultAtStart) {
    EXPECT_EQ(form->RxPopupMenu4->DefaultItem(), form->Corvanelv151);
    EXPECT_TRUE(form->Corvanelv151->Action()->font().bold());
    // Bold text marks the default item, so no other item in the menu may be bold.
    for (TMenuItem* item : form->RxPopupMenu4->Items())
        if (item != form->Corvanelv151) {
            EXPECT_FALSE(item->Action()->font().bold()) << item->Caption().toStdString();
        }
}

// The menu has at most one default item: marking Mute takes the mark, and the bold font with it,
// from the title without an explicit clear.
TEST_F(Tray, DefaultMarkMovesAndCanBeCleared) {
    TMenuItem* title = form->Corvanelv151;
    TMenuItem* mute = form->Mute;
    mute->SetDefault(true);
    EXPECT_EQ(form->RxPopupMenu4->DefaultItem(), mute);
    EXPECT_TRUE(mute->Default());
    EXPECT_FALSE(title->Default());
    EXPECT_TRUE(mute->Action()->font().bold());
    EXPECT_FALSE(title->Action()->font().bold());

    // Clearing another item's mark leaves the mark where it is.
    title->SetDefault(false);
    EXPECT_EQ(form->RxPopupMenu4->DefaultItem(), mute);

    mute->SetDefault(false);
    EXPECT_EQ(form->RxPopupMenu4->DefaultItem(), nullptr);
    // Qt's menu holds a default action of its own, which has to be cleared together with the
    // item's mark.
    EXPECT_EQ(form->RxPopupMenu4->Menu()->defaultAction(), nullptr);
    for (TMenuItem* item : form->RxPopupMenu4->Items()) EXPECT_FALSE(item->Action()->font().bold());
}

// A double click reaches the icon as Trigger and then DoubleClick. The first part switches the
// window between hidden and shown, the second runs the default item if there is one. Two double
// clicks therefore hide the window and show it again, while the credits are switched on by the
// first alone.
TEST_F(Tray, DoubleClickRunsTheDefaultItemAfterAClick) {
    Run(Event::TrayDoubleClick);
    EXPECT_FALSE(form->isVisible()) << "the click part hides the window";
    EXPECT_TRUE(form->Author1->Checked()) << "the title item switched the credits on";

    form->Mute->SetDefault(false);
    // The title holds the mark here, so this call is the one that leaves the menu without a
    // default item. Clearing Mute above changes nothing.
    form->Corvanelv151->SetDefault(false);
    Run(Event::TrayDoubleClick);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Author1->Checked()) << "no default item, nothing more runs";
}

TEST_F(Tray, ItemPicturesByTag) {
    form->RxPopupMenu4->UpdateImages();
    TForm1& f = *form;
    // Each number is an index into ImageList1. An item that gains or loses a picture has to be
    // changed here too, as the loop below demands an empty icon of every menu item not listed.
    const std::pair<TMenuItem*, int> pictured[] = {
        {f.Corvanelv151, 9}, {f.Restore1, 6}, {f.Minimized1, 5},     {f.OpenFiles1, 7},
        {f.Play1, 10},       {f.Pause1, 11},  {f.Stop1, 12},         {f.Next1, 13},
        {f.Previous1, 14},   {f.Exit1, 8},    {f.MasterVolume1, 17},
    };
    for (auto [item, index] : pictured) {
        SCOPED_TRACE(item->Caption().toStdString());
        const QIcon icon = item->Action()->icon();
        ASSERT_FALSE(icon.isNull());
        const QImage expected = f.ImageList1.Get(index).Bitmap();
        // The pixmap is asked for at the picture's own size, so no scaling alters it, and both
        // sides are brought to one format because images of different formats do not compare
        // equal.
        EXPECT_EQ(icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
    }
    for (TMenuItem* item : f.RxPopupMenu4->Items()) {
        bool expectsPicture = false;
        for (auto [p, index] : pictured) expectsPicture |= p == item;
        if (!expectsPicture) {
            EXPECT_TRUE(item->Action()->icon().isNull()) << item->Caption().toStdString();
        }
    }
}

TEST_F(Tray, MenuItemsInOrder) {
    QStringList captions;
    for (TMenuItem* item : form->RxPopupMenu4->Items()) captions << item->Caption();
    // Separators count as items with the caption "-", so their places are checked too. The
    // parentheses around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(captions, (QStringList{"Corvanel v1.0", "Restore", "Minimized", "-", "Open Files", "-", "Play", "Pause",
                                     "Stop", "Next", "Previous", "-", "Volume Control", "Multimídia Control Panel",
                                     "Mute", "-", "Exit"}));
    // Entries of a submenu belong to their parent item and do not appear in the list of the menu
    // above.
    QStringList sub;
    for (TMenuItem* item : form->OpenFiles1->Items()) sub << item->Caption();
    EXPECT_EQ(sub, (QStringList{"Open Files", "Open Url", "Open Vídeo"}));
    QStringList opt;
    for (TMenuItem* item : form->RxPopupMenu2->Items()) opt << item->Caption();
    // The menu's own three, then the listening choices, ReplayGain, the tags'
    // charset and the window's size added after them.
    EXPECT_EQ(opt,
              (QStringList{"Minimizar", "Exit", "Author", "-", "Shuffle", "No Repeat", "Repeat List", "Repeat Track",
                           "Jump to Track...", "Resume at Start", "Artist - Title from Tags", "-", "ReplayGain",
                           "Tag Charset", "-", "Double Size"}));
}

TEST_F(Tray, TransportItemsSendTheButtonsCommands) {
    TForm1& f = *form;
    // Takes away what was sent while the form started, so that the exact comparison below sees the
    // three triggers alone.
    Commands();
    f.Play1->Action()->trigger();
    f.Pause1->Action()->trigger();
    f.Stop1->Action()->trigger();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"play", "pause", "stop"}));
}

TEST_F(Tray, NextAndPreviousMoveThroughThePlaylist) {
    TForm1& f = *form;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) f.TrackPaths.Append({ProgramPath(name)});
    f.PlayTrackAt(0);
    // Drops the commands of PlayTrackAt, whose input_open would otherwise be a fourth in the count
    // at the end.
    Commands();
    f.Next1->Action()->trigger();
    EXPECT_EQ(f.ListBox2->ItemIndex(), 1);
    // The row goes from 1 to 0 and then wraps to 2, the last of three. With the step forward
    // before, that makes three tracks opened.
    f.Previous1->Action()->trigger();
    f.Previous1->Action()->trigger();
    EXPECT_EQ(f.ListBox2->ItemIndex(), 2) << "before the first row comes the last";
    EXPECT_EQ(CommandsMatching("input_open").size(), 3u);
}

TEST_F(Tray, OpenFilesItemAddsChosenFiles) {
    const QByteArray track = ProgramPath("song.mp3");
    WriteProgramFile("song.mp3", "not really audio");
    // The answer has to be queued before the item is triggered, since the dialog is asked for
    // during the trigger.
    dialogs->fileAnswers.push_back(FileDialogAnswer{true, {track}});
    form->OpenFiles2->Action()->trigger();
    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(form->ListBox2->Count(), 1);
}

}  // namespace

namespace {

// Triggering a checkable QAction flips its check mark by itself. The item must hold against that:
// a click runs OnClick, and the tick stays as SetChecked last left it, both on and off.
TEST(MenuItemTick, ChangesOnlyWhenSet) {
    TMenuItem item(nullptr, "Ticked");
    int clicks = 0;
    item.OnClick = [&](TObject*) { ++clicks; };
    item.SetChecked(true);
    item.Action()->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(item.Checked());
    EXPECT_TRUE(item.Action()->isChecked());
    item.SetChecked(false);
    item.Action()->trigger();
    EXPECT_FALSE(item.Checked());
    EXPECT_FALSE(item.Action()->isChecked());
}

// A tick shows only while the item is ticked: once unticked it looks as it
// did before it was ever ticked, with no empty box.
TEST(MenuItemTick, AnUntickedItemLooksAsOneNeverTicked) {
    // Declared before the menu that is built on it, and so destroyed after it.
    QObject owner;
    TPopupMenu menu(&owner);
    TMenuItem* item = menu.Add(new TMenuItem(&owner, "Resume at Start"));
    menu.Add(new TMenuItem(&owner, "Exit"));
    // The menu is fitted to its contents before each picture, so a tick that changes the width
    // shows up as a difference in size as well.
    const auto shown = [&] {
        menu.Menu()->adjustSize();
        return menu.Menu()->grab().toImage();
    };
    // This picture must be taken before the first SetChecked, as it stands for an item never
    // ticked.
    const QImage fresh = shown();
    item->SetChecked(true);
    EXPECT_TRUE(item->Action()->isCheckable());
    const QImage ticked = shown();
    EXPECT_NE(ticked, fresh);
    item->SetChecked(false);
    // The action is checkable only while ticked. Left checkable, it could still be drawn with room
    // for a mark or an empty box.
    EXPECT_FALSE(item->Action()->isCheckable());
    EXPECT_EQ(shown(), fresh);
}

}  // namespace
