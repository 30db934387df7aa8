/*
 * Shows error texts in a message box titled with the application's name.
 */
#include "error_report.h"

#include <QCoreApplication>

#include "dialogs.h"

QString ErrorBoxText(const QString& message) {
    // "Failed!" stays as it is, "Failed" becomes "Failed."
    if (message.isEmpty() || message.back() <= QChar('.')) return message;
    return message + '.';
}

void ReportError(const QString& message) {
    DialogService().MessageBox(ErrorBoxText(message), QCoreApplication::applicationName(), TMsgDlgType::mtError, mbOK);
}
