#include "vumeter.h"

#include <QCoreApplication>

#include "widgets/dialogs.h"
#include "xaudio/xaudio_player.h"

void TVumeter::OpenPeakMeter() {
    // The box is modal and notifications go on while it is open: with
    // continuous play each next track would open another box inside the
    // last one's loop, without end. One box at a time says it all.
    if (boxOpen_ || !waveOutput_->InputOpenedWithoutDevice()) return;
    // The levels are the decoder's own sound chain, which every output it
    // opens has: a wave output without a mixer does not exist here.
    boxOpen_ = true;
    DialogService().MessageBox("No Wave Devices to open", QCoreApplication::applicationName(), TMsgDlgType::mtCustom,
                               mbOK);
    boxOpen_ = false;
}
