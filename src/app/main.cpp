// Program entry: the command line, the hand-over to a running player, and
// the window, which is offered to the desktop on the session bus.
#include <unistd.h>

#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "app/desktop_remote.h"
#include "app/unit1.h"
#include "command_line/command_line.h"
#include "command_line/open_arguments.h"
#include "display_setup/display_choices.h"
#include "file_locations/user_files.h"
#include "widgets/application.h"
#include "widgets/termination.h"
#include "radio/unit2.h"
#include "single_instance/single_instance.h"
#include "terminal_text/terminal_text.h"

namespace {

// With a null buffer getcwd allocates the result itself, so it is copied and then freed here. When
// the folder can't be told, for example because it was deleted, "/" stands in; freeing null does
// nothing.
QByteArray CurrentFolder() {
    char* cwd = ::getcwd(nullptr, 0);
    QByteArray dir = cwd ? QByteArray(cwd) : QByteArray("/");
    ::free(cwd);
    return dir;
}

// Names from outside are printed escaped: see TerminalText.
void Warn(const std::vector<QByteArray>& lines) {
    for (const QByteArray& line : lines) std::fprintf(stderr, "corvanel: %s\n", TerminalText(line).constData());
}

}  // namespace

// Help, version and usage errors return before the application object exists, so they need no
// display. A normal start then claims the instance name, and only a start that doesn't hand its
// names over builds a window.
int main(int argc, char** argv) {
    // Skips the program's own name: argc 3 passes two arguments. With argc 0 the range is empty
    // instead of starting past its end.
    const TCommandLine line =
        ParseCommandLine(std::vector<QByteArray>(argv + (argc > 0 ? 1 : 0), argv + argc), CurrentFolder());
    switch (line.What) {
    case TCommandLine::Action::Help: std::fputs(HelpText().constData(), stdout); return 0;
    case TCommandLine::Action::Version: std::fputs(VersionText().constData(), stdout); return 0;
    case TCommandLine::Action::Usage:
        std::fprintf(stderr, "corvanel: unknown option %s\n%s", TerminalText(line.BadOption).constData(),
                     UsageText().constData());
        return 2;
    case TCommandLine::Action::Start: break;
    }

    TDisplayChoices displayChoices;
    TApplication app(argc, argv);
    displayChoices.Connected();
    app.SetTitle(AppTitle);

    TForm1Setup setup;
    // applicationFilePath needs the application object, so this can't move above it.
    setup.ProgramFile = QFile::encodeName(QCoreApplication::applicationFilePath());
    // Derived from the same file locations TForm1 works out for itself from this setup.
    const QString busName =
        InstanceBusName(LocateUserFiles(GetProgramDir(setup.ProgramFile), setup.ProgramDirWritable));
    TInstanceService instance(busName);
    if (instance.Claim() == TInstanceService::TClaim::TakenByAnother) {
        std::vector<QByteArray> lines;
        QString error;
        // A successful hand-over ends this process with 0 and no window; a failed one falls
        // through to a normal start.
        if (HandOver(busName, line.Items, &lines, &error)) {
            Warn(lines);
            return 0;
        }
        std::fprintf(stderr, "corvanel: the running player did not answer (%s); starting another\n", qPrintable(error));
    }

    auto* form = new TForm1(setup);
    Form1 = form;
    auto* urlStream = new TUrlStream(form);
    UrlStream = urlStream;
    ServeDesktopRemote(*form);
    form->show();
    CloseOnTerminationSignals(form);
    ReportUnattendedOnOutsideQuit(form);
    if (!line.Items.empty()) Warn(OpenArguments(*form, line.Items));
    instance.Serve([form](const std::vector<QByteArray>& items) { return OpenArguments(*form, items); },
                   [form] { form->ComeToFront(); });
    const int rc = app.exec();
    // Made with the form, so it is deleted before the form.
    delete urlStream;
    delete form;
    return rc;
}
