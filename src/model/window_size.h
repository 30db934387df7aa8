#pragma once
// How large the window is drawn: as designed, or with every pixel doubled.
// The keys and the "Opt" menu set it here; the window and the menu's tick
// follow its change signal.
#include <QObject>

class WindowSize : public QObject {
    Q_OBJECT
public:
    explicit WindowSize(QObject* parent = nullptr) : QObject(parent) {}

    bool Doubled() const { return doubled_; }
    void SetDoubled(bool on);
    // Screen pixels to a designer's pixel.
    int Scale() const { return doubled_ ? 2 : 1; }

signals:
    void Changed();

private:
    bool doubled_ = false;
};
