#include "termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include "error_report.h"

namespace {

int wakeFd[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd[1], &byte, 1);
}

// Sees the window's own close before its handlers run, and the
// application's quit before Qt closes the windows for it.
class OutsideQuitWatch : public QObject {
public:
    explicit OutsideQuitWatch(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Close) closed_ = true;
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && !closed_)
            ReportErrorsUnattended(true);
        return false;
    }

private:
    QWidget* window_;
    bool closed_ = false;
};

}  // namespace

void ReportUnattendedOnOutsideQuit(QWidget* window) { new OutsideQuitWatch(window); }

void CloseOnTerminationSignals(QWidget* window) {
    if (wakeFd[0] >= 0 || ::pipe2(wakeFd, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(wakeFd[0], QSocketNotifier::Read, window);
    QPointer<QWidget> target(window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [target] {
        char buf[16];
        while (::read(wakeFd[0], buf, sizeof buf) > 0) {
        }
        ReportErrorsUnattended(true);
        if (target) target->close();
        // Also ends a box that may still be open over the closed window.
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}
