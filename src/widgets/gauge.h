/*
 * Holds a range, a progress value and two colours, with setters that schedule a repaint. Set the
 * range before the progress, since only SetProgress clamps the value and a later change of bounds
 * leaves it as it was.
 */
#pragma once
// TGauge: a horizontal progress bar.
#include "control.h"

class TGauge : public TControl {
public:
    explicit TGauge(QWidget* parent);

    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetMinValue(int v) {
        min_ = v;
        update();
    }
    void SetMaxValue(int v) {
        max_ = v;
        update();
    }
    int Progress() const { return progress_; }
    void SetProgress(int v);
    TColor ForeColor() const { return fore_; }
    TColor BackColor() const { return back_; }
    void SetForeColor(TColor c) {
        fore_ = c;
        update();
    }
    void SetBackColor(TColor c) {
        back_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int min_ = 0, max_ = 100, progress_ = 0;
    TColor fore_ = clBlack, back_ = clWhite;
};
