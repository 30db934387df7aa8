#pragma once
// TLabel and TStaticText: a line of text drawn by the control itself.
#include "control.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
public:
    explicit TLabel(QWidget* parent);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) {
        alignment_ = a;
        update();
    }
    // A transparent label leaves its background undrawn.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) {
        transparent_ = v;
        update();
    }
    // An auto-sized label fits its text; a right-justified one keeps its
    // right edge where it was.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    // The font the caption is drawn in: the label's own, narrowed when the
    // caption would not fit otherwise.
    QFont TextFont() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void CaptionChanged() override;
    void FontChanged() override;

private:
    void AdjustBounds();

    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool transparent_ = false;
    bool autoSize_ = false;
};

// A label with a window of its own in the class library; here the same.
class TStaticText : public TLabel {
public:
    using TLabel::TLabel;
};

Qt::Alignment ToQtAlignment(TAlignment a);
