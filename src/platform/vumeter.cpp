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
    // The box is modal and notifications go on while it is open: with
    // continuous play each next track would open another box inside the
    // last one's loop, without end. One box at a time says it all.
    if (boxOpen_) return;
    if (SoundServerRunning(SystemRoot)) return;
    const char* lack = !HasPlaybackDevice(SystemRoot) ? "No Wave Devices to open"
                       : !HasMixer(SystemRoot)        ? "Unable to get mixer ID"
                                                      : nullptr;
    if (!lack) return;
    boxOpen_ = true;
    DialogService().MessageBox(lack, QCoreApplication::applicationName(), TMsgDlgType::mtCustom, mbOK);
    boxOpen_ = false;
}
