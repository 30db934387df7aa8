// What a frame would give the borderless window: moving it by its surface,
// keeping it on the screen, the title-strip pictures, minimising to the tray
// and back, closing, and the credits panel.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "app/unit1.h"
#include "keyboard/key_commands.h"
#include "model/player_state.h"
#include "widgets/application.h"

void TForm1::FormHitTest(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != TMouseButton::mbLeft) return;
    // A window manager moves the window as it would by a caption; a bare X
    // server has none, so the window follows the mouse by itself.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    FrameDragging = true;
    FrameDragOffset = pos() - ClientToScreen(QPoint(X, Y));
}

void TForm1::FormDragMove(TObject*, TShiftState, int X, int Y) {
    // The mouse comes in the designer's units: at double size the window
    // follows it in steps of two screen pixels.
    if (FrameDragging) move(ClientToScreen(QPoint(X, Y)) + FrameDragOffset);
}

void TForm1::FormDragEnd(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button == TMouseButton::mbLeft) FrameDragging = false;
}

void TForm1::FormMoved(TObject*) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // Each correction moves the window again and comes back here, where the
    // steps then find nothing to do. The window's place, its size and the
    // screen are in screen pixels: at double size it takes twice the
    // designer's room. A window larger than the screen keeps its top-left
    // corner, and so its title strip, on the screen.
    const QRect s = screen->geometry();
    const int w = width(), h = height();
    if (Left() < s.left()) SetLeft(s.left());
    if (Top() < s.top()) SetTop(s.top());
    if (s.left() + s.width() - Left() - w < 0) SetLeft(std::max(s.left(), s.left() + s.width() - w));
    if (s.top() + s.height() - Top() - h < 0) SetTop(std::max(s.top(), s.top() + s.height() - h));
}

void TForm1::FormKeyDown(TObject*, int& Key, TShiftState Shift) {
    if (Key == 'Q' && (Shift & (ssCtrl | ssShift | ssAlt)) == ssCtrl) Close();
}

void TForm1::Image13MouseMove(TObject*, TShiftState, int, int) { Image13->AssignPicture(Image14->Picture()); }

void TForm1::Image16MouseMove(TObject*, TShiftState, int, int) { Image16->AssignPicture(Image17->Picture()); }

// The pictures take their normal looks back only over the strip itself.
void TForm1::Panel18MouseMove(TObject*, TShiftState, int, int) {
    Image13->AssignPicture(Image15->Picture());
    Image16->AssignPicture(Image18->Picture());
}

void TForm1::ScrewPanel2MouseMove(TObject*, TShiftState, int, int) {
    Image11->AssignPicture(Image21->Picture());
    Image12->AssignPicture(Image22->Picture());
}

void TForm1::FilesMouseMove(TObject*, TShiftState, int, int) { Files->SetFontColor(clWhite); }

void TForm1::Minimizar1Click(TObject*) {
    // Without a tray icon a hidden window could not be brought back: it is
    // minimised the ordinary way and stays on the task bar.
    if (!RxTrayIcon1->Active()) {
        showMinimized();
        return;
    }
    if (auto* app = dynamic_cast<TApplication*>(QCoreApplication::instance())) app->Minimize();
    hide();
}

void TForm1::Restore1Click(TObject*) {
    SetWindowState(TWindowState::wsNormal);
    show();
}

void TForm1::Exit2Click(TObject*) { Close(); }

void TForm1::RxTrayIcon1Click(TObject*) {
    if (WindowState() == TWindowState::wsNormal) {
        SetWindowState(TWindowState::wsMinimized);
        hide();
    } else {
        Restore1->Click();
    }
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TForm1::Author1Click(TObject*) {
    if (Author1->Checked()) {
        Author1->SetChecked(false);
        SecretPanel1->SetActive(false);
        SecretPanel1->Hide();
    } else {
        Author1->SetChecked(true);
        SecretPanel1->SetActive(true);
        SecretPanel1->Show();
        SecretPanel1->MoveTo(12, 132);
    }
}

void TForm1::SecretPanel1DblClick(TObject*) {
    SecretPanel1->Hide();
    Author1->SetChecked(false);
    SecretPanel1->SetActive(false);
}

void TForm1::BindFrameEvents() {
    // The surface: these are drawn on the window and take no clicks of their
    // own, so a press on them reaches the window and moves it.
    for (QWidget* w : std::initializer_list<QWidget*>{Image2, Image1, PeakRight, PeakLeft, SongName, Gauge2, Label9,
                                                      Label8, DurationText})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormHitTest(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormDragMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormDragEnd(s, b, sh, x, y); };
    OnMoved = [this](TObject* s) { FormMoved(s); };
    OnKeyDown = [this](TObject* s, int& key, TShiftState shift) {
        FormKeyDown(s, key, shift);
        if (key != 0 && RunKeyCommand(*this, *State, KeyTarget(), key, shift)) key = 0;
    };

    Image13->OnClick = [this](TObject* s) { Exit2Click(s); };
    Image16->OnClick = [this](TObject* s) { Minimizar1Click(s); };
    Image13->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image13MouseMove(s, sh, x, y); };
    Image16->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image16MouseMove(s, sh, x, y); };
    Panel18->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Panel18MouseMove(s, sh, x, y); };
    ScrewPanel2->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { ScrewPanel2MouseMove(s, sh, x, y); };
    Files->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FilesMouseMove(s, sh, x, y); };
    SecretPanel1->OnDblClick = [this](TObject* s) { SecretPanel1DblClick(s); };

    CreateTrayMenu();
    CreateOptMenu();
    FillCredits();
}
