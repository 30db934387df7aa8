#pragma once
// TPanel: a coloured area holding other controls, with an optional bevel
// and a centred caption.
#include "control.h"

enum class TBevel { bvNone, bvLowered, bvRaised };

class TPanel : public TControl {
public:
    explicit TPanel(QWidget* parent);

    TBevel BevelOuter() const { return bevel_; }
    void SetBevelOuter(TBevel b) {
        bevel_ = b;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TBevel bevel_ = TBevel::bvRaised;
};
