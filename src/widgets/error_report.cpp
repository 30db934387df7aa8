#include "error_report.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "dialogs.h"

QString ErrorBoxText(const QString& message) {
    if (message.isEmpty() || message.back() <= QChar('.')) return message;
    return message + '.';
}

namespace {
bool reportUnattended = false;

std::vector<std::function<void()>>& SaveBeforeFatalEnd() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

// Runs each step; the failures' messages, none when all was written.
QStringList RunSaveSteps() {
    QStringList failures;
    for (const std::function<void()>& step : SaveBeforeFatalEnd()) {
        try {
            step();
        } catch (const Exception& e) {
            failures << ErrorBoxText(e.Message);
        } catch (const std::exception& e) {
            failures << ErrorBoxText(QString::fromUtf8(e.what()));
        }
    }
    return failures;
}
}  // namespace

void ReportErrorsUnattended(bool unattended) { reportUnattended = unattended; }

void ReportError(const QString& message) {
    if (reportUnattended) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     ErrorBoxText(message).toLocal8Bit().constData());
        return;
    }
    DialogService().MessageBox(ErrorBoxText(message), QCoreApplication::applicationName(), TMsgDlgType::mtError, mbOK);
}

void SetSaveBeforeFatalEnd(std::vector<std::function<void()>> steps) { SaveBeforeFatalEnd() = std::move(steps); }

void EndOnFatalError(const QString& message) {
    // Once: an error while saving or showing the box ends the program at once.
    static bool ending = false;
    if (!ending) {
        ending = true;
        const bool saving = !SaveBeforeFatalEnd().empty();
        const QStringList failures = RunSaveSteps();
        QString text = ErrorBoxText(message) + "\nThe program ends";
        if (!saving) text += '.';
        else text += failures.isEmpty() ? "; the playlist and the settings were saved." : ".\n" + failures.join('\n');
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     text.toLocal8Bit().constData());
        std::fflush(stderr);
        if (!reportUnattended) {
            try {
                DialogService().MessageBox(text, QCoreApplication::applicationName(), TMsgDlgType::mtError, mbOK);
            } catch (...) {
                // The message is on the error stream already.
            }
        }
    }
    // Nothing of the program's or Qt's is run any further: no exit handler,
    // no destructor of a state that may be broken.
    std::_Exit(EXIT_FAILURE);
}
