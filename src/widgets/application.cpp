#include "application.h"

#include <QPixmapCache>
#include <QWidget>

#include "error_report.h"

// The style keeps a picture of a list's scroll bar for every place of its
// slider; as continuous play walks down a long list that grew the process
// by 5 KiB a track, up to the cache's default 10 MiB. The skin draws
// without the cache, so a small one loses nothing.
constexpr int kPixmapCacheKiB = 1024;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    QPixmapCache::setCacheLimit(kPixmapCacheKiB);
}

// Only the name: a display name set as well is added by Qt to the title of
// every other window ("UrlStream — Corvanel v1.0"); unset, it is the name.
void TApplication::SetTitle(const QString& title) { setApplicationName(title); }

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

// The handlers' own errors are reported where they are called (Fire); what
// reaches here was raised inside Qt's code, which cannot be carried on from.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        EndOnFatalError(e.Message);
    } catch (const std::exception& e) {
        EndOnFatalError(QString::fromUtf8(e.what()));
    } catch (...) {
        EndOnFatalError("Unknown error");
    }
}
