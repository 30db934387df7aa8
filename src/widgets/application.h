#pragma once
// TApplication: the program's QApplication with the title the error boxes
// show, and a last-resort catch for errors raised outside a handler call.
#include <QApplication>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    QString Title() const { return applicationName(); }
    void SetTitle(const QString& title);
    void Minimize();
    void BringToFront();

    bool notify(QObject* receiver, QEvent* event) override;
};
