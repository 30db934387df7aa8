#pragma once
// TScrewPanel: a metal panel with a screw head in each corner.
#include "panel.h"

class TScrewPanel : public TPanel {
public:
    explicit TScrewPanel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};
