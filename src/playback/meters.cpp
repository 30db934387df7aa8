// The memory-load readout and the peak meter's preparation. The LED meters
// stay dark: no level is ever read.
#include "app/unit1.h"
#include "platform/memory_status.h"

void TForm1::PeakTimerTimer(TObject*) {
    const QString text = QString("%1%").arg(MemoryLoad());
    if (Label4->Caption() != text) Label4->SetCaption(text);
}

void TForm1::OpenPeakMeter() { Vumeter1->OpenPeakMeter(); }
