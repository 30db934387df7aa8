// The desktop's own sound tools, started from the tray menu: a volume mixer
// and the sound settings page. Desktops differ, so each has a list of
// candidates; the first one installed is started and not waited for.
// When none starts, the user who asked for it is told which were looked for.
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "app/unit1.h"
#include "widgets/exception.h"

namespace {

struct Tool {
    const char* program;
    QStringList arguments;
};

const Tool kVolumeControls[] = {
    {"pavucontrol", {}}, {"pwvucontrol", {}}, {"gnome-control-center", {"sound"}}, {"kmix", {}}, {"xfce4-mixer", {}},
};

const Tool kSoundSettings[] = {
    {"gnome-control-center", {"sound"}},
    {"systemsettings", {"kcm_pulseaudio"}},
    {"pavucontrol", {}},
};

// A tool that is missing or does not start is passed over for the next.
template <size_t N>
void StartFirstAvailable(const Tool (&tools)[N], const char* none) {
    QStringList names;
    for (const Tool& tool : tools) {
        const QString path = QStandardPaths::findExecutable(tool.program);
        if (!path.isEmpty() && QProcess::startDetached(path, tool.arguments)) return;
        names << tool.program;
    }
    throw Exception(QString("%1. Looked for: %2").arg(none, names.join(", ")));
}

}  // namespace

void TForm1::MasterVolume1Click(TObject*) { StartFirstAvailable(kVolumeControls, "No volume control was found"); }

void TForm1::ControlpanelClick(TObject*) { OpenControlPanelApplet(); }

void TForm1::OpenControlPanelApplet() { StartFirstAvailable(kSoundSettings, "No sound settings were found"); }
