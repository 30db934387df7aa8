#pragma once
// TxLabel: a one-line label whose text runs from right to left by itself,
// wrapping around, when it is wider than the control.
#include <QImage>

#include "control.h"
#include "tick_clock.h"

class TxLabel : public TControl {
public:
    explicit TxLabel(QWidget* parent);

    // Pixels the text has moved; exposed so tests can see it run.
    int Offset() const { return offset_; }
    // Smooth (the default): a pixel a step; otherwise the same speed in
    // steps of two pixels, half as many wake-ups.
    void SetSmooth(bool v);
    // A transparent label draws only its text over what lies beneath.
    void SetTransparent(bool v) {
        transparent_ = v;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;
    void CaptionChanged() override;
    void FontChanged() override;

private:
    void Step();
    void Run(bool on);

    ClockedTimer steps_;
    QImage text_;
    int textWidth_ = 0;
    int offset_ = 0;
    int stride_ = 1;  // pixels a step
    bool transparent_ = true;
};
