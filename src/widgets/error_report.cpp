#include "error_report.h"

#include <QCoreApplication>
#include <cstdio>

#include "dialogs.h"

QString ErrorBoxText(const QString& message) {
    if (message.isEmpty() || message.back() <= QChar('.')) return message;
    return message + '.';
}

namespace {
bool reportUnattended = false;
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
