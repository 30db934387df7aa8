// Double size: every control at twice its place and size and back exactly,
// pictures enlarged by whole pixels, text drawn at twice its size, the
// mouse reaching the same handlers at the doubled places, the keys and the
// menu, and the choice kept in the settings file.
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <map>

#include "controls/slider.h"
#include "form_fixture.h"
#include "widgets/rx_slider.h"

namespace {

class DoubleSize : public FormTest {
protected:
    void StartWithTracks() {
        WriteProgramFile("Corvanel.pls", "/m/a.mp3\r\n/m/b.mp3\r\n/m/c.mp3\r\n");
        StartForm();
        QApplication::setActiveWindow(form.get());
        form->setFocus();
        Deliver();
        Commands();
    }
    // Every widget on the window that carries a designer name, and the
    // window itself, with its place in its parent.
    std::map<QString, QRect> NamedPlaces() const {
        std::map<QString, QRect> places{{"Form1", QRect(QPoint(), form->size())}};
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith("qt_") || w->window() != form.get()) continue;
            places[name] = w->geometry();
        }
        return places;
    }
    // A press, a move in two steps and a release, at window points, as the
    // window system delivers them.
    void Gesture(QPoint from, QPoint to) {
        QWindow* w = form->windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        Deliver();
    }
    // A designer's point of the window on the screen at a scale: any
    // screen pixel of the designer's pixel, here its last one.
    static QPoint At(QPoint designer, int scale) { return designer * scale + QPoint(scale - 1, scale - 1); }
    static QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The rows and columns where a picture differs from its top-left pixel.
    static QRect Ink(const QImage& image) {
        QRect ink;
        const QRgb background = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background) ink |= QRect(x, y, 1, 1);
        return ink;
    }
};

TEST_F(DoubleSize, EveryNamedControlIsAtTwiceItsPlaceAndSizeAndComesBackExactly) {
    StartWithTracks();
    // The memory readout follows the machine's load, and its label is as
    // wide as its text: held still, so only the scale changes places.
    form->PeakTimer->SetEnabled(false);
    // The station list has more rows than room: its scroll bar shows.
    form->Label3Click(form->Label3);
    QScrollBar* bar = form->ListBox1->View()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QRect barPlace = bar->geometry();
    // Every view's controls, the hidden ones included, are in the table.
    const std::map<QString, QRect> single = NamedPlaces();
    ASSERT_GE(single.size(), 90u);
    // Where it has room to grow to the right.
    form->move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(10, 0));
    Deliver();
    const QPoint corner = form->pos();
    form->ListBox2->SetItemIndex(1);

    form->DoubleSize1->Click();
    EXPECT_TRUE(form->DoubleSize1->Checked());
    EXPECT_EQ(form->size(), QSize(540, 634));
    EXPECT_EQ(QSize(form->ClientWidth(), form->ClientHeight()), QSize(270, 317));
    EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
    EXPECT_EQ(bar->geometry(), QRect(barPlace.topLeft() * 2, barPlace.size() * 2));
    const std::map<QString, QRect> doubled = NamedPlaces();
    ASSERT_EQ(doubled.size(), single.size());
    for (const auto& [name, place] : single) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(doubled.at(name), QRect(place.topLeft() * 2, place.size() * 2));
    }
    // The handlers' units stay the designer's.
    EXPECT_EQ(QRect(form->GradBtn4->Left(), form->GradBtn4->Top(), form->GradBtn4->Width(), form->GradBtn4->Height()),
              QRect(115, 93, 25, 17));

    form->DoubleSize1->Click();
    EXPECT_FALSE(form->DoubleSize1->Checked());
    EXPECT_EQ(NamedPlaces(), single);
    EXPECT_EQ(bar->geometry(), barPlace);
    EXPECT_EQ(form->pos(), corner);
}

TEST_F(DoubleSize, PicturesAreEnlargedByWholePixelsAndTextIsDrawnAtTwiceItsSize) {
    StartWithTracks();
    form->StreamParametersText->SetCaption("44 kHz 128 kbps");
    std::vector<std::pair<const char*, QWidget*>> pictures{{"upper skin", form->Image2},
                                                           {"lower skin", form->Image1},
                                                           {"continuous-play switch", form->Image39},
                                                           {"seek bar", form->SeekSlider},
                                                           {"volume bar", form->VolumeSlider}};
    std::vector<QImage> single;
    for (const auto& p : pictures) single.push_back(Grab(p.second));
    const QImage text = Grab(form->StreamParametersText);

    form->ToggleDoubleSize();
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i].first);
        EXPECT_EQ(Grab(pictures[i].second),
                  single[i].scaled(single[i].size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    // The caption takes twice the room, drawn anew rather than enlarged.
    const QImage doubledText = Grab(form->StreamParametersText);
    const QRect ink = Ink(text), doubledInk = Ink(doubledText);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(doubledInk.width(), 2 * ink.width(), 3);
    EXPECT_NEAR(doubledInk.height(), 2 * ink.height(), 3);
    EXPECT_NE(doubledText, text.scaled(text.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

TEST_F(DoubleSize, TheMouseAtADoubledPlaceReachesWhatItReachesAtTheSinglePlace) {
    StartWithTracks();
    xa_message d{};
    d.type = XA_MSG_STREAM_DURATION;
    d.u.duration = 100;
    Inject(d);
    form->Label2Click(form->Label2);
    const auto middle = [&](QWidget* w) { return w->mapTo(form.get(), w->rect().center()); };
    struct Case {
        const char* what;
        QPoint from, to;  // at the designed size, in the window
        std::function<void()> reset;
    };
    TForm1& f = *form;
    // The middle of a skinned slider's thumb, in the window.
    const auto thumb = [&](TSlider* slider) {
        const int travel = slider->Track().Width() - slider->ThumbNormal().Width();
        const int left = travel * (slider->Position() - slider->Minimum()) / (slider->Maximum() - slider->Minimum());
        return slider->mapTo(&f, QPoint(left + slider->ThumbNormal().Width() / 2, slider->Height() / 2));
    };
    f.SeekSlider->SetPosition(200);
    f.VolumeSlider->SetPosition(37);
    const Case cases[] = {
        {"seek bar", thumb(f.SeekSlider), thumb(f.SeekSlider) + QPoint(41, 3), [&] { f.SeekSlider->SetPosition(200); }},
        {"volume bar", thumb(f.VolumeSlider), thumb(f.VolumeSlider) + QPoint(17, 0),
         [&] { f.VolumeSlider->SetPosition(37); }},
        {"equalizer band", middle(f.RxSlider3), middle(f.RxSlider3) + QPoint(0, 13),
         [&] { f.RxSlider3->SetValue(50); }},
        {"balance", middle(f.BalanceTrackBar), middle(f.BalanceTrackBar) + QPoint(9, 0),
         [&] { f.BalanceTrackBar->SetValue(f.BalanceTrackBar->MaxValue() / 2); }},
        {"next button", middle(f.GradBtn4), middle(f.GradBtn4), [&] { f.PlayTrackAt(0); }},
        {"playlist row", f.ListBox2->mapTo(&f, QPoint(30, 13 * 2 + 6)), f.ListBox2->mapTo(&f, QPoint(30, 13 * 2 + 6)),
         [&] {
             f.Label6Click(f.Label6);
             f.ListBox2->SetItemIndex(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(form->WindowSizeChoice.Doubled());
        c.reset();
        Commands();
        Gesture(At(c.from, 1), At(c.to, 1));
        const std::vector<std::string> single = Commands();
        const int row = f.ListBox2->ItemIndex();

        form->ToggleDoubleSize();
        c.reset();
        Commands();
        Gesture(At(c.from, 2), At(c.to, 2));
        EXPECT_EQ(Commands(), single);
        EXPECT_EQ(f.ListBox2->ItemIndex(), row);
        form->ToggleDoubleSize();
        EXPECT_FALSE(single.empty() && row == 0) << "the gesture reached nothing";
    }
}

TEST_F(DoubleSize, TheMenusDropFromBelowTheirDoubledLabels) {
    StartWithTracks();
    struct Case {
        const char* what;
        QWidget* opener;
        TPopupMenu* menu;
    };
    const Case cases[] = {{"Opt", form->Label13, form->RxPopupMenu2}, {"Files", form->Files, form->RxPopupMenu1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int scale : {1, 2}) {
            if (form->WindowSizeChoice.Scale() != scale) form->ToggleDoubleSize();
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                              c.opener->mapTo(form.get(), c.opener->rect().center()));
            ASSERT_TRUE(c.menu->Menu()->isVisible());
            // Both drop from the opener's left edge, the "Opt" label's designed
            // height of twelve pixels below its top.
            EXPECT_EQ(c.menu->Menu()->pos(), c.opener->mapToGlobal(QPoint(0, 12 * scale)));
            c.menu->Menu()->hide();
        }
        form->ToggleDoubleSize();
    }
}

TEST_F(DoubleSize, TheWindowIsDraggedAndKeptOnTheScreenInDoubledUnits) {
    StartWithTracks();
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    // Grown near the right edge, it comes back onto the screen.
    ASSERT_GE(s.height(), 634);
    form->move(s.left() + s.width() - 300, s.top() + 10);
    Deliver();
    form->ToggleDoubleSize();
    Deliver();
    EXPECT_EQ(form->pos(), s.topLeft() + QPoint(s.width() - 540, 10));
    struct Case {
        const char* what;
        QPoint to, expected;
    };
    const Case cases[] = {
        {"left edge", {-40, 0}, {0, 0}},
        {"right edge", {s.width() - 100, 0}, {s.width() - 540, 0}},
        {"one past the right", {s.width() - 539, 0}, {s.width() - 540, 0}},
        {"bottom edge", {40, s.height() - 10}, {40, s.height() - 634}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->move(s.topLeft() + c.to);
        Deliver();
        EXPECT_EQ(form->pos(), s.topLeft() + c.expected);
    }
    // The surface drags the window; the mouse's designer pixels move it.
    form->move(s.topLeft() + QPoint(100, 0));
    Deliver();
    const QPoint start = form->pos();
    // One move, released where the mouse then is on the moved window.
    QWindow* w = form->windowHandle();
    const QPoint press = At({30, 272}, 2);
    const QPoint mouse = form->mapToGlobal(press + QPoint(14, 0));
    QTest::mousePress(w, Qt::LeftButton, {}, press);
    QTest::mouseMove(w, press + QPoint(14, 0));
    QTest::mouseRelease(w, Qt::LeftButton, {}, form->mapFromGlobal(mouse));
    Deliver();
    EXPECT_EQ(form->pos(), start + QPoint(14, 0));
    EXPECT_FALSE(form->FrameDragging);
}

TEST_F(DoubleSize, CtrlDDoublesAndGivesBackFromEveryFocusAndOtherDsDoNothing) {
    StartWithTracks();
    struct Focus {
        const char* what;
        std::function<QWidget*()> show;
    };
    const Focus focuses[] = {
        {"window", [&] { return static_cast<QWidget*>(form.get()); }},
        {"playlist",
         [&] {
             form->Label6Click(form->Label6);
             return static_cast<QWidget*>(form->ListBox2->View());
         }},
        {"band slider",
         [&] {
             form->Label2Click(form->Label2);
             return static_cast<QWidget*>(form->RxSlider3);
         }},
        {"address field",
         [&] {
             form->Label3Click(form->Label3);
             form->Edit1->SetText("http://x");
             return static_cast<QWidget*>(form->Edit1->Line());
         }},
    };
    for (const Focus& f : focuses) {
        SCOPED_TRACE(f.what);
        QWidget* target = f.show();
        target->setFocus();
        for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::AltModifier),
                                        Qt::ControlModifier | Qt::ShiftModifier}) {
            QTest::keyClick(target, Qt::Key_D, m);
            EXPECT_EQ(form->size(), QSize(270, 317));
        }
        // The address field keeps its text: the key is the window's.
        const QString text = form->Edit1->Text();
        QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(form->size(), QSize(540, 634));
        EXPECT_TRUE(form->DoubleSize1->Checked());
        QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(form->size(), QSize(270, 317));
        EXPECT_FALSE(form->DoubleSize1->Checked());
        EXPECT_EQ(form->Edit1->Text(), text);
    }
}

TEST_F(DoubleSize, TheChoiceIsKeptInTheSettingsFileAndARestartComesBackDoubled) {
    StartWithTracks();
    form->DoubleSize1->Click();
    CloseForm();
    EXPECT_TRUE(ReadProgramFile("Corvanel.ini").contains("[Window]\nDoubleSize=1\n"));

    StartForm();
    EXPECT_TRUE(form->DoubleSize1->Checked());
    EXPECT_EQ(form->size(), QSize(540, 634));
    EXPECT_EQ(form->GradBtn4->geometry(), QRect(230, 186, 50, 34));
    // Placed as a designed-size start is, with its own size.
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form->pos().x(), s.left() + (s.width() - 540) / 2);
    form->DoubleSize1->Click();
    CloseForm();
    EXPECT_TRUE(ReadProgramFile("Corvanel.ini").contains("[Window]\nDoubleSize=0\n"));

    StartForm();
    EXPECT_FALSE(form->DoubleSize1->Checked());
    EXPECT_EQ(form->size(), QSize(270, 317));
}

}  // namespace
