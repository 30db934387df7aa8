#pragma once
// TVumeter: prepares the system mixer's peak meter for the wave output.
// Nothing reads a level from it.
#include <QByteArray>
#include <QObject>

class TVumeter : public QObject {
public:
    explicit TVumeter(QObject* owner) : QObject(owner) {}

    int LeftPeak = 1000;
    int RightPeak = 1000;

    // Tells the user when the system has no wave output or no mixer for it.
    void OpenPeakMeter();

    // Where the system's sound devices and servers are looked for; tests
    // point it at a folder of their own.
    QByteArray SystemRoot = "/";

private:
    bool boxOpen_ = false;
};
