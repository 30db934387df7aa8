#pragma once
// TGradBtn: a push button painted as a vertical gradient with a caption.
// A screen reader names it by its caption unless it was given a name of
// its own (for captions that are signs, such as ">>").
#include "control.h"

// A disabled button's caption is drawn in this colour, over a white etch.
constexpr TColor kDisabledTextColor = clGray;

class TGradBtn : public TControl {
public:
    explicit TGradBtn(QWidget* parent);

    TColor BeginColor() const { return begin_; }
    TColor EndColor() const { return end_; }
    void SetGradient(TColor begin, TColor end) {
        begin_ = begin;
        end_ = end;
        update();
    }
    void SetHighlightColor(TColor c) {
        highlight_ = c;
        update();
    }
    void SetShadowColor(TColor c) {
        shadow_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void CaptionChanged() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    TColor begin_ = clSilver, end_ = clGray;
    TColor highlight_ = clSilver, shadow_ = clSilver;
    bool down_ = false;
    // The caption last given as the accessible name.
    QString spokenCaption_;
};
