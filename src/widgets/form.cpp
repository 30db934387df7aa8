/*
 * Adds window behaviour to TControl: scaling, key preview, modal display and close and move
 * events. Keys for child controls come through eventFilter and those for the form through
 * keyPressEvent; both end in HandleKey, which lets OnKeyDown swallow them. ShowModal waits in a
 * nested event loop that hideEvent ends.
 */
#include "form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <vector>

#include "error_report.h"

// Closing only hides the form, so the object is still there when ShowModal returns and can be
// shown again.
TForm::TForm(QWidget* parent) : TControl(parent) { setAttribute(Qt::WA_DeleteOnClose, false); }

void TForm::SetWindowScale(int scale) {
    if (scale < 1 || scale == scale_) return;
    struct Placed {
        TControl* control;
        QRect bounds;
    };
    // The designer's places are read at the old scale; controls on windows
    // of their own keep theirs.
    std::vector<Placed> placed;
    // TControl has no meta-object of its own, so findChildren<TControl*>
    // would hand out every widget.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* c = dynamic_cast<TControl*>(w); c && c->window() == this)
            placed.push_back({c, QRect(c->Left(), c->Top(), c->Width(), c->Height())});
    // The size is also taken before scale_ changes: a client width of 300 becomes 600 screen
    // pixels at scale 2, and going back to 1 starts from 300 again.
    const QSize client(ClientWidth(), ClientHeight());
    const bool fixed = minimumSize() == maximumSize();
    scale_ = scale;
    // Equal minimum and maximum sizes mark a fixed window, whose limits must move along with its
    // size or they would hold it at the old one.
    if (fixed) setFixedSize(client * scale);
    else resize(client * scale);
    for (const Placed& p : placed)
        p.control->SetBounds(p.bounds.x(), p.bounds.y(), p.bounds.width(), p.bounds.height());
    // Runs after all bounds are set, so that controls refresh what depends on the scale, as TEdit
    // does with its font.
    for (const Placed& p : placed) p.control->ScaleChanged();
    ScaleChanged();
}

void TForm::SetKeyPreview(bool v) {
    // Seeing every key of the application costs a call per event, so the
    // filter is there only for a window that asks for it.
    if (v && !keyPreview_) qApp->installEventFilter(this);
    if (!v && keyPreview_) qApp->removeEventFilter(this);
    keyPreview_ = v;
}

void TForm::SetWindowState(TWindowState s) {
    state_ = s;
    // Only the minimized flag is touched, so other flags such as maximized survive.
    if (s == TWindowState::wsMinimized) setWindowState(windowState() | Qt::WindowMinimized);
    else setWindowState(windowState() & ~Qt::WindowMinimized);
}

void TForm::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
}

void TForm::hideEvent(QHideEvent* e) {
    TControl::hideEvent(e);
    if (modalLoop_) modalLoop_->quit();
}

void TForm::closeEvent(QCloseEvent* e) {
    // The handler cannot refuse the close: Fire reports its errors, and the event is accepted
    // afterwards.
    Fire(OnClose, this);
    e->accept();
}

void TForm::moveEvent(QMoveEvent* e) {
    TControl::moveEvent(e);
    Fire(OnMoved, this);
}

// Passes the key by reference, so the handler's change to it comes back here. KeyReceiver() is
// valid only during the call.
bool TForm::HandleKey(QWidget* receiver, QKeyEvent* e) {
    int key = VirtualKeyCode(e->key());
    keyReceiver_ = receiver;
    Fire(OnKeyDown, this, key, ToShiftState(e->modifiers(), Qt::NoButton));
    keyReceiver_ = nullptr;
    return key == 0;  // a handler that clears the key swallows it
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    // The form's own keys are left to keyPressEvent, which would otherwise call the handler a
    // second time. The widget type test makes the cast below valid.
    if (keyPreview_ && event->type() == QEvent::KeyPress && watched != this && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() == this) return HandleKey(w, static_cast<QKeyEvent*>(event));
    }
    return false;
}

void TForm::keyPressEvent(QKeyEvent* e) {
    if (!HandleKey(this, e)) TControl::keyPressEvent(e);
}

int VirtualKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Home: return 36;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Period: return 190;
    case Qt::Key_End: return 35;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: return qtKey & 0xFFFF;
    }
}
