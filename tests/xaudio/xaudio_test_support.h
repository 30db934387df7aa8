#pragma once
// Helpers shared by the component's tests: waiting on the event loop,
// draining what has been posted, capturing the general error report, and
// making a test tone.
#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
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
    QMetaObject::invokeMethod(
        &marker, [&] { reached = true; }, Qt::QueuedConnection);
    WaitUntil([&] { return reached; });
}

// A 1 kHz stereo tone of the given length at 44.1 kHz, encoded with the
// given ffmpeg codec options. ffmpeg is started with posix_spawnp, whose
// child runs only the C library until exec: after a QProcess start, whose
// child shares the parent's memory until exec, ThreadSanitizer no longer
// saw the main thread's locks and reported races that are not there.
inline bool MakeTone(const QString& path, int seconds, const QStringList& codec) {
    QStringList args{"ffmpeg", "-nostdin", "-v",
                     "error",  "-y",       "-f",
                     "lavfi",  "-i",       QString("sine=frequency=1000:sample_rate=44100:duration=%1").arg(seconds),
                     "-ac",    "2"};
    args << codec << path;
    std::vector<QByteArray> bytes;
    for (const QString& a : args) bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && QFile::exists(path);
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
