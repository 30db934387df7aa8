// Program entry: no command line and no environment are read. The player
// is offered to the desktop on the session bus.
#include <QFile>
#include <QTimer>

#include "app/unit1.h"
#include "mpris/mpris_service.h"
#include "platform/application.h"
#include "platform/termination.h"
#include "radio/unit2.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.SetTitle(AppTitle);

    TForm1Setup setup;
    setup.ProgramFile = QFile::encodeName(QCoreApplication::applicationFilePath());
    auto* form = new TForm1(setup);
    Form1 = form;
    auto* urlStream = new TUrlStream(form);
    UrlStream = urlStream;
    new MprisService(form);
    form->show();
    CloseOnTerminationSignals(form);
    const int rc = app.exec();
    delete urlStream;
    delete form;
    return rc;
}
