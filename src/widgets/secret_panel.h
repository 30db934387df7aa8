#pragma once
// TSecretPanel: a panel whose lines scroll upwards while it is active and
// start again from the beginning after the last line.
#include <QStringList>
#include <QTimer>

#include "panel.h"

class TSecretPanel : public TPanel {
public:
    explicit TSecretPanel(QWidget* parent);

    QStringList& Lines() { return lines_; }
    void SetLines(const QStringList& lines);
    bool Active() const { return timer_.isActive(); }
    void SetActive(bool v);
    int Interval() const { return timer_.interval(); }
    void SetInterval(int ms) { timer_.setInterval(ms); }
    // Pixels scrolled since the start of the current cycle.
    int ScrollPos() const { return scroll_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Step();
    int LineHeight() const;

    QStringList lines_;
    QTimer timer_;
    int scroll_ = 0;
};
