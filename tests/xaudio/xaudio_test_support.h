#pragma once
// Helpers shared by the component's tests: waiting on the event loop,
// draining what has been posted, capturing the general error report, and
// making a test tone.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ffmpeg_media.h"
#include "widgets/dialogs.h"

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
    QMetaObject::invokeMethod(
        &marker, [&] { reached = true; }, Qt::QueuedConnection);
    WaitUntil([&] { return reached; });
}

// A 1 kHz stereo tone of the given length at 44.1 kHz, encoded with the
// given ffmpeg codec options.
inline bool MakeTone(const QString& path, int seconds, const std::vector<std::string>& codec) {
    std::vector<std::string> options{"-ac", "2"};
    options.insert(options.end(), codec.begin(), codec.end());
    return test_media::Generate(test_media::Sine(1000, 44100, seconds), options, QFile::encodeName(path).toStdString());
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
