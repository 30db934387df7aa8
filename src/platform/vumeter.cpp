#include "vumeter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "dialogs.h"

namespace {

bool Exists(const QByteArray& path) { return QFile::exists(QFile::decodeName(path)); }

// A sound server counts as a wave output with a mixer of its own.
bool SoundServerRunning(const QByteArray& root) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (root != "/") return Exists(root + "run/pulse/native");
    return QFile::exists(runtime + "/pulse/native") || QFile::exists(runtime + "/pipewire-0");
}

bool HasPlaybackDevice(const QByteArray& root) {
    QFile pcm(QFile::decodeName(root + "proc/asound/pcm"));
    if (!pcm.open(QIODevice::ReadOnly)) return false;
    return pcm.readAll().contains("playback");
}

bool HasMixer(const QByteArray& root) {
    const QDir snd(QFile::decodeName(root + "dev/snd"));
    return !snd.entryList({"controlC*"}, QDir::System | QDir::Files).isEmpty();
}

}  // namespace

void TVumeter::OpenPeakMeter() {
    if (SoundServerRunning(SystemRoot)) return;
    if (!HasPlaybackDevice(SystemRoot)) {
        DialogService().MessageBox("No Wave Devices to open", QCoreApplication::applicationName(), TMsgDlgType::mtCustom, mbOK);
        return;
    }
    if (!HasMixer(SystemRoot))
        DialogService().MessageBox("Unable to get mixer ID", QCoreApplication::applicationName(), TMsgDlgType::mtCustom, mbOK);
}
