#pragma once
// Mouse presses, moves and releases sent straight to one widget, with the
// held buttons tracked as the window system would report them.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

class MouseEvents {
protected:
    virtual ~MouseEvents() = default;
    virtual QWidget* MouseTarget() = 0;

    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* target = MouseTarget();
        QMouseEvent e(type, QPointF(p), QPointF(target->mapToGlobal(p)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }
    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        held = button;
        Send(QEvent::MouseButtonPress, p, button, held);
    }
    void Move(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, held); }
    void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        held = Qt::NoButton;
        Send(QEvent::MouseButtonRelease, p, button, held);
    }

    Qt::MouseButtons held = Qt::NoButton;
};
