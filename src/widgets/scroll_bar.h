/*
 * Wraps a QScrollBar child that fills the control and itself holds range and position, so there is
 * no second copy to keep in step.
 */
#pragma once
// TScrollBar: a plain scroll bar with a position.
#include <QScrollBar>

#include "control.h"

class TScrollBar : public TControl {
public:
    explicit TScrollBar(QWidget* parent);

    int Min() const { return bar_->minimum(); }
    int Max() const { return bar_->maximum(); }
    void SetRange(int min, int max) { bar_->setRange(min, max); }
    int Position() const { return bar_->value(); }
    // Qt limits v to the range and signals only a real change, so assignments fire OnChange too.
    void SetPosition(int v) { bar_->setValue(v); }

    TNotifyEvent OnChange;

protected:
    void resizeEvent(QResizeEvent*) override { bar_->setGeometry(rect()); }

private:
    QScrollBar* bar_;
};
