/*
 * Turns Qt's widget calls and mouse events into the control's own properties and events. Sizes and
 * positions pass through Scale(), which asks the enclosing form, so handlers work in unscaled
 * units. A mouse event is converted to a design point, handed to a virtual step such as MouseDown,
 * and from there fired to the handler. Setters store their value first and then call a hook that
 * lets a subclass follow the change.
 */
#include "control.h"

#include <QMouseEvent>
#include <cmath>

#include "error_report.h"
#include "form.h"
#include "plain_text.h"

TControl::TControl(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt reports moves only while a button is held, and OnMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    QWidget::setFont(font_.ToQFont());
}

int TControl::Scale() const {
    // A control whose window is not a TForm is drawn at scale 1.
    const auto* form = dynamic_cast<const TForm*>(window());
    return form ? form->WindowScale() : 1;
}

void TControl::SetBounds(int left, int top, int w, int h) {
    const int s = Scale();
    // At scale 2, bounds 10, 20, 100, 50 put a child at 20, 40 with size 200 by 100, but a window
    // at 10, 20 with that same size.
    if (isWindow()) {
        move(left, top);
        resize(w * s, h * s);
    } else {
        setGeometry(left * s, top * s, w * s, h * s);
    }
}

void TControl::ToDesignUnits(QPainter& painter) const {
    const int s = Scale();
    painter.scale(s, s);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QFont TControl::DrawnFont() const {
    // Scales a copy, so Font() keeps reporting the design height.
    TFont drawn = font_;
    drawn.Height *= Scale();
    return drawn.ToQFont();
}

QPoint TControl::DesignPoint(const QMouseEvent* e) const {
    // Whole designer pixels: a point left of or above the control stays so.
    const qreal s = Scale();
    // At scale 2, x = -1 gives floor(-0.5) = -1; a plain cast would give 0, a point inside the
    // control.
    return {int(std::floor(e->position().x() / s)), int(std::floor(e->position().y() / s))};
}

void TControl::SetVisible(bool v) {  // NOLINT(bugprone-virtual-near-miss)
    // Stored apart from Qt's state, because isVisible() is false while a parent is hidden.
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
    // The hint is kept while tips are off, so switching them on needs no new SetHint.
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
    const QPoint p = DesignPoint(e);
    if (e->button() == Qt::LeftButton) clickArmed_ = true;
    MouseDown(ToMouseButton(e->button()), ToShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TControl::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = DesignPoint(e);
    MouseMove(ToShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TControl::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = DesignPoint(e);
    // Decided before the flag is cleared below. The position is compared unscaled, as rect() is in
    // real pixels too.
    const bool click = e->button() == Qt::LeftButton && clickArmed_ && rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton) clickArmed_ = false;
    if (click) Click();
    MouseUp(ToMouseButton(e->button()), ToShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TControl::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint p = DesignPoint(e);
    // Qt sends this event in place of the second press, so it arms the click and fires MouseDown
    // itself. The release that follows then gives another Click, after DblClick.
    if (e->button() == Qt::LeftButton) clickArmed_ = true;
    MouseDown(ToMouseButton(e->button()), ToShiftState(e->modifiers(), e->buttons()) | ssDouble, p.x(), p.y());
    if (e->button() == Qt::LeftButton) DblClick();
}

TMouseButton ToMouseButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    // Extra buttons reach the handlers as mbLeft, yet never cause a Click, which tests Qt's own
    // button value.
    default: return TMouseButton::mbLeft;
    }
}

TShiftState ToShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::AltModifier) s |= ssAlt;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    // On a release Qt no longer counts the released button among those held, so MouseUp for the
    // left button comes without ssLeft.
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
