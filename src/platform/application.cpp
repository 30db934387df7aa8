/*
 * Wraps the Qt application object: names the program, minimizes or raises its windows, and turns
 * exceptions thrown while an event is delivered into an error report.
 */
#include "application.h"

#include <QWidget>

#include "error_report.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TApplication::SetTitle(const QString& title) {
    setApplicationName(title);
    setApplicationDisplayName(title);
}

void TApplication::Minimize() {
    for (QWidget* w : topLevelWidgets())
        if (w->isVisible()) w->showMinimized();
}

void TApplication::BringToFront() {
    if (QWidget* w = activeWindow()) {
        w->raise();
        w->activateWindow();
    }
}

// An exception ends only the event that threw it, which then counts as not handled.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        ReportError(e.Message);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    }
    return false;
}
