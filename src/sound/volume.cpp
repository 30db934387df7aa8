// Master volume, wave level and balance, and the decoder's level reports.
#include "app/unit1.h"
#include "controls/slider.h"
#include "platform/rx_slider.h"
#include "xaudio/xaudio_player.h"

QString TForm1::VolumeText() const { return QString("Volume: %1%").arg(VolumeSlider->Position()); }

void TForm1::VolumeChange(TObject*) {
    Gauge2->SetProgress(VolumeSlider->Position());
    Label20->SetCaption(VolumeText());
    XaudioPlayer->SetOutputVolume(-1, -1, VolumeSlider->Position());
}

void TForm1::VolumeMouseDown(TObject*, TMouseButton, TShiftState, int, int) { SliderDragging = true; }

void TForm1::VolumeMouseUp(TObject*, TMouseButton, TShiftState, int, int) { SliderDragging = false; }

void TForm1::PcmTrackBarChange(TObject*) {
    Label7->SetCaption(QString("%1%").arg(PcmTrackBar->Value()));
    XaudioPlayer->SetOutputVolume(-1, PcmTrackBar->Value(), -1);
}

QString TForm1::BalanceText() const { return QString("Balance: %1").arg(BalanceTrackBar->Value() - 50); }

void TForm1::BalanceTrackBarChange(TObject*) {
    XaudioPlayer->SetOutputVolume(BalanceTrackBar->Value(), -1, -1);
    Label20->SetCaption(BalanceText());
}

void TForm1::BalanceTrackBarMouseMove(TObject*, TShiftState, int, int) { BalanceTrackBar->SetHint(BalanceText()); }

void TForm1::BalanceTrackBarMouseUp(TObject*, TMouseButton, TShiftState, int, int) { Label20->SetCaption(VolumeText()); }

void TForm1::XaudioPlayerNotifyOutputVolume(TObject*, uint8_t MasterLevel, uint8_t PcmLevel, uint8_t Balance) {
    VolumeSlider->SetPosition(MasterLevel);
    PcmTrackBar->SetValue(PcmLevel);
    BalanceTrackBar->SetValue(Balance);
}

void TForm1::XaudioPlayerNotifyOutputBalance(TObject*, uint8_t Balance) { BalanceTrackBar->SetValue(Balance); }

void TForm1::BindSoundEvents() {
    PcmTrackBar->OnChange = [this](TObject* s) { PcmTrackBarChange(s); };
    BalanceTrackBar->OnChange = [this](TObject* s) { BalanceTrackBarChange(s); };
    BalanceTrackBar->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { BalanceTrackBarMouseMove(s, sh, x, y); };
    BalanceTrackBar->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        BalanceTrackBarMouseUp(s, b, sh, x, y);
    };
}
