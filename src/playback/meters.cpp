// The memory-load readout and the peak meter's preparation. The LED meters
// stay dark: no level is ever read.
#include "app/unit1.h"
#include "widgets/memory_status.h"

void TForm1::PeakTimerTimer(TObject*) {
    // The figure moves every few seconds: the text is made only when it
    // changed.
    const int load = MemoryLoad();
    if (load == ShownMemoryLoad) return;
    ShownMemoryLoad = load;
    Label4->SetCaption(QString::number(load) + u'%');
}

void TForm1::OpenPeakMeter() { Vumeter1->OpenPeakMeter(); }
