#pragma once
// Helpers shared by the component's tests: waiting on the event loop,
// draining what has been posted, and capturing the general error report.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dialogs.h"

// A bound for waits on other threads' work; never a figure under test.
constexpr int kPatienceMs = 30000;

// Runs the event loop until the condition holds; false if it never did.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kPatienceMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Delivers everything posted so far: posted events arrive in posting order,
// so once a marker posted now has arrived, all earlier ones have too.
inline void DrainPostedEvents() {
    QObject marker;
    bool reached = false;
    QMetaObject::invokeMethod(&marker, [&] { reached = true; }, Qt::QueuedConnection);
    WaitUntil([&] { return reached; });
}

struct ReportedBox {
    QString text;
    TMsgDlgType type;
};

// Records every message box instead of showing it.
class RecordingDialogs : public TDialogService {
public:
    explicit RecordingDialogs(std::vector<ReportedBox>* boxes) : Boxes(boxes) {}
    FileDialogAnswer ExecuteFileDialog(const FileDialogRequest&) override { return {}; }
    int MessageBox(const QString& text, const QString&, TMsgDlgType type, unsigned) override {
        Boxes->push_back({text, type});
        return mrOk;
    }

private:
    std::vector<ReportedBox>* Boxes;
};
