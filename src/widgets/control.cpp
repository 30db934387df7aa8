#include "control.h"

#include <QMouseEvent>

#include "error_report.h"
#include "plain_text.h"

TControl::TControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    QWidget::setFont(font_.ToQFont());
}

void TControl::SetVisible(bool v) {  // NOLINT(bugprone-virtual-near-miss)
    visible_ = v;
    setVisible(v);
}

void TControl::SetCaption(const QString& text) {
    if (text == caption_) return;
    caption_ = text;
    CaptionChanged();
}

void TControl::SetHint(const QString& text) {
    hint_ = text;
    setToolTip(showHint_ ? ToolTipHtml(hint_) : QString());
}

void TControl::SetShowHint(bool v) {
    showHint_ = v;
    setToolTip(showHint_ ? ToolTipHtml(hint_) : QString());
}

void TControl::SetCursor(TCursor c) {
    cursor_ = c;
    setCursor(ToCursorShape(c));
    CursorChanged();
}

void TControl::SetFont(const TFont& f) {
    font_ = f;
    FontChanged();
}

void TControl::SetFontColor(TColor c) {
    if (font_.Color == c) return;
    font_.Color = c;
    FontChanged();
}

void TControl::SetColor(TColor c) {
    color_ = c;
    ColorChanged();
}

void TControl::FontChanged() {
    QWidget::setFont(font_.ToQFont());
    update();
}

void TControl::Click() { Fire(OnClick, this); }
void TControl::DblClick() { Fire(OnDblClick, this); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    Fire(OnMouseDown, this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { Fire(OnMouseMove, this, shift, x, y); }

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    Fire(OnMouseUp, this, button, shift, x, y);
}

void TControl::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton) clickArmed_ = true;
    MouseDown(ToMouseButton(e->button()), ToShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TControl::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseMove(ToShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TControl::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const bool click = e->button() == Qt::LeftButton && clickArmed_ && rect().contains(p);
    if (e->button() == Qt::LeftButton) clickArmed_ = false;
    if (click) Click();
    MouseUp(ToMouseButton(e->button()), ToShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TControl::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton) clickArmed_ = true;
    MouseDown(ToMouseButton(e->button()), ToShiftState(e->modifiers(), e->buttons()) | ssDouble, p.x(), p.y());
    if (e->button() == Qt::LeftButton) DblClick();
}

TMouseButton ToMouseButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

TShiftState ToShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::AltModifier) s |= ssAlt;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

Qt::CursorShape ToCursorShape(TCursor c) {
    switch (c) {
    case TCursor::crHandPoint: return Qt::PointingHandCursor;
    case TCursor::crHourGlass: return Qt::WaitCursor;
    default: return Qt::ArrowCursor;
    }
}
