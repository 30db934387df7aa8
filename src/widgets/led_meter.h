/*
 * Keeps the values that painting reads; a setter that changes one also asks for a repaint, so
 * callers need no update of their own.
 */
#pragma once
// TLEDMeter: a bar of LEDs lit up to a position; colours change at two
// thresholds.
#include "control.h"

enum class TMeterDirection { mdRight, mdLeft };

class TLEDMeter : public TControl {
public:
    explicit TLEDMeter(QWidget* parent);

    int Position() const { return position_; }
    void SetPosition(int v);
    int LEDCount() const { return count_; }
    void SetLEDCount(int n) {
        // Painting divides by the count, so it must stay at least 1.
        count_ = n < 1 ? 1 : n;
        update();
    }
    void SetRange(int min, int max) {
        min_ = min;
        max_ = max;
        update();
    }
    // An LED whose value equals a threshold keeps the lower colour; red is tested first and wins
    // where both are passed.
    void SetThresholds(int yellowFrom, int redFrom) {
        yellow_ = yellowFrom;
        red_ = redFrom;
        update();
    }
    void SetDirection(TMeterDirection d) {
        direction_ = d;
        update();
    }
    TMeterDirection Direction() const { return direction_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int position_ = 0, count_ = 10, min_ = 0, max_ = 100, yellow_ = 55, red_ = 85;
    TMeterDirection direction_ = TMeterDirection::mdRight;
};
