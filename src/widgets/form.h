#pragma once
// TForm: a top-level window with the class library's lifecycle: OnClose
// when a close is asked for, OnDestroy before the controls go, key preview,
// and a move notification.
#include <QWidget>

#include "control.h"

enum class TWindowState { wsNormal, wsMinimized };

using TKeyPressEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;

class TForm : public TControl {
public:
    explicit TForm(QWidget* parent = nullptr);

    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int w) { SetWidth(w); }
    void SetClientHeight(int h) { SetHeight(h); }

    // Screen pixels to a designer's pixel: 1 as designed, 2 at double size.
    // Changing it gives the window and every control on it the same places
    // and sizes in the designer's units, drawn that much larger; the
    // window's top-left corner stays where it is.
    int WindowScale() const { return scale_; }
    void SetWindowScale(int scale);

    TWindowState WindowState() const { return state_; }
    void SetWindowState(TWindowState s);

    // Keys reach OnKeyDown before the focused control when set.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v);

    // While OnKeyDown runs: the control the key goes to next (the form
    // itself when no control has the focus).
    QWidget* KeyReceiver() const { return keyReceiver_; }

    void Close() { close(); }
    // Shows the window application-modal and returns when it is hidden.
    void ShowModal();

    TNotifyEvent OnClose;
    TKeyEvent OnKeyDown;
    // After every move of the window.
    TNotifyEvent OnMoved;

protected:
    void CaptionChanged() override { setWindowTitle(Caption()); }
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool HandleKey(QWidget* receiver, QKeyEvent* e);

    int scale_ = 1;
    TWindowState state_ = TWindowState::wsNormal;
    bool keyPreview_ = false;
    QWidget* keyReceiver_ = nullptr;
    class QEventLoop* modalLoop_ = nullptr;
};

// The Windows virtual key code of a Qt key, for the key handlers.
int VirtualKeyCode(int qtKey);
