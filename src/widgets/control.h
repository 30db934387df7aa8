#pragma once
// The base of every visible control: a plain QWidget with the properties
// and events the handlers rely on. Mouse events reach the handlers in the
// class library's order: OnMouseDown on press; on release OnClick (only
// when released over the control) and then OnMouseUp.
//
// Places, sizes, mouse positions and painting are in the designer's units.
// A window drawn larger (double size) multiplies them by its whole-pixel
// scale, so the handlers never see the difference; a window's own place is
// on the screen and is never scaled.
#include <QPainter>
#include <QString>
#include <QWidget>

#include "colors.h"
#include "events.h"
#include "font.h"

enum class TCursor { crDefault, crHandPoint, crHourGlass, crArrow };

class TControl : public QWidget {
public:
    explicit TControl(QWidget* parent);

    int Left() const { return isWindow() ? x() : x() / Scale(); }
    int Top() const { return isWindow() ? y() : y() / Scale(); }
    int Width() const { return width() / Scale(); }
    int Height() const { return height() / Scale(); }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    void MoveTo(int left, int top) { SetBounds(left, top, Width(), Height()); }
    void SetBounds(int left, int top, int w, int h);
    // The control's own area, at 0,0.
    QRect ClientRect() const { return {0, 0, Width(), Height()}; }
    // A point of the control on the screen.
    QPoint ClientToScreen(QPoint p) const { return mapToGlobal(p * Scale()); }
    // Screen pixels to a designer's pixel in the window this control is on.
    int Scale() const;

    // The control's own flag, independent of whether its parent shows.
    bool Visible() const { return visible_; }
    // Not QWidget::setVisible: the flag is the control's own, and Qt's
    // virtual is left to mean what Qt means by it.
    void SetVisible(bool v);  // NOLINT(bugprone-virtual-near-miss)
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool v) { setEnabled(v); }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    QString Text() const { return Caption(); }
    void SetText(const QString& text) { SetCaption(text); }

    QString Hint() const { return hint_; }
    void SetHint(const QString& text);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);

    int Tag() const { return tag_; }
    void SetTag(int v) { tag_ = v; }

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f);
    TColor FontColor() const { return font_.Color; }
    void SetFontColor(TColor c);
    TColor Color() const { return color_; }
    void SetColor(TColor c);

    // The control stacked above its siblings (the last created is on top).
    void BringToFront() { raise(); }
    void SendToBack() { lower(); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Overridable steps, as in the class library: the base versions call
    // the events.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

protected:
    // Hooks for subclasses when looks change.
    virtual void CaptionChanged() { update(); }
    virtual void FontChanged();
    virtual void ColorChanged() { update(); }
    virtual void CursorChanged() {}
    // After the window's scale changed and the control has its new size.
    virtual void ScaleChanged() { update(); }

    // Sets a painter on this control to the designer's units, pictures
    // enlarged by repeating whole pixels.
    void ToDesignUnits(QPainter& painter) const;
    // The control's font at the size it is drawn, for Qt's own widgets
    // inside a control, which cannot be painted in designer units.
    QFont DrawnFont() const;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    // The window tells its controls when its scale changed.
    friend class TForm;
    // Converts an event's position to the designer's units.
    QPoint DesignPoint(const QMouseEvent* e) const;

    bool visible_ = true;
    bool clickArmed_ = false;
    QString caption_;
    QString hint_;
    bool showHint_ = false;
    TCursor cursor_ = TCursor::crDefault;
    int tag_ = 0;
    TFont font_;
    TColor color_ = clBlack;
};

TMouseButton ToMouseButton(Qt::MouseButton b);
TShiftState ToShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
Qt::CursorShape ToCursorShape(TCursor c);
