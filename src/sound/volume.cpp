// Master volume, wave level and balance, and the decoder's level reports.
#include <QScopedValueRollback>

#include "app/unit1.h"
#include "controls/slider.h"
#include "model/player_state.h"
#include "widgets/rx_slider.h"
#include "xaudio/xaudio_player.h"

namespace {
template <class Form, class... Args>
auto Bind(Form* form, void (Form::*handler)(Args...)) {
    return [form, handler](Args... args) { (form->*handler)(args...); };
}
}  // namespace

QString TForm1::VolumeText() const { return QString("Volume: %1%").arg(VolumeSlider->Position()); }

void TForm1::VolumeChange(TObject*) {
    Gauge2->SetProgress(VolumeSlider->Position());
    Label20->SetCaption(VolumeText());
    State->TakeVolume(VolumeSlider->Position());
    XaudioPlayer->SetOutputVolume(-1, -1, VolumeSlider->Position());
}

void TForm1::VolumeMouseDown(TObject*, TMouseButton, TShiftState, int, int) { SliderDragging = true; }

void TForm1::VolumeMouseUp(TObject*, TMouseButton, TShiftState, int, int) { SliderDragging = false; }

void TForm1::PcmTrackBarChange(TObject*) {
    Label7->SetCaption(QString("%1%").arg(PcmTrackBar->Value()));
    if (!ApplyingLevelReport) XaudioPlayer->SetOutputVolume(-1, PcmTrackBar->Value(), -1);
}

QString TForm1::BalanceText() const { return QString("Balance: %1").arg(BalanceTrackBar->Value() - 50); }

void TForm1::BalanceTrackBarChange(TObject*) {
    if (!ApplyingLevelReport) XaudioPlayer->SetOutputVolume(BalanceTrackBar->Value(), -1, -1);
    Label20->SetCaption(BalanceText());
}

void TForm1::BalanceTrackBarMouseMove(TObject*, TShiftState, int, int) { BalanceTrackBar->SetHint(BalanceText()); }

void TForm1::BalanceTrackBarMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    Label20->SetCaption(VolumeText());
}

// Setting the volume bar raises no event, so Gauge2 and Label20 keep the
// user's last volume; the sliders show the reported levels. A report is not
// sent back: the decoder answers every level command with a report, so after
// two quick changes each stale answer would undo the other change and be
// answered in turn, without end.
void TForm1::XaudioPlayerNotifyOutputVolume(TObject*, uint8_t MasterLevel, uint8_t PcmLevel, uint8_t Balance) {
    VolumeSlider->SetPosition(MasterLevel);
    const QScopedValueRollback applying(ApplyingLevelReport, true);
    PcmTrackBar->SetValue(PcmLevel);
    BalanceTrackBar->SetValue(Balance);
}

void TForm1::XaudioPlayerNotifyOutputBalance(TObject*, uint8_t Balance) {
    const QScopedValueRollback applying(ApplyingLevelReport, true);
    BalanceTrackBar->SetValue(Balance);
}

void TForm1::XaudioPlayerNotifyOutputPcmLevel(TObject*, uint8_t) {}

void TForm1::XaudioPlayerNotifyOutputMasterLevel(TObject*, uint8_t) {}

void TForm1::BindSoundEvents() {
    XaudioPlayer->OnNotifyOutputPcmLevel = Bind(this, &TForm1::XaudioPlayerNotifyOutputPcmLevel);
    XaudioPlayer->OnNotifyOutputMasterLevel = Bind(this, &TForm1::XaudioPlayerNotifyOutputMasterLevel);

    PcmTrackBar->OnChange = Bind(this, &TForm1::PcmTrackBarChange);
    BalanceTrackBar->OnChange = Bind(this, &TForm1::BalanceTrackBarChange);
    BalanceTrackBar->OnMouseMove = Bind(this, &TForm1::BalanceTrackBarMouseMove);
    BalanceTrackBar->OnMouseUp = Bind(this, &TForm1::BalanceTrackBarMouseUp);

    Image11->OnClick = Bind(this, &TForm1::Image11Click);
    Image11->OnMouseDown = Bind(this, &TForm1::Image11MouseDown);
    Image11->OnMouseUp = Bind(this, &TForm1::Image11MouseUp);
    Image11->OnMouseMove = Bind(this, &TForm1::Image11MouseMove);
    Image12->OnClick = Bind(this, &TForm1::Image12Click);
    Image12->OnMouseDown = Bind(this, &TForm1::Image12MouseDown);
    Image12->OnMouseUp = Bind(this, &TForm1::Image12MouseUp);
    Image12->OnMouseMove = Bind(this, &TForm1::Image12MouseMove);

    Image8->OnMouseDown = Bind(this, &TForm1::Image8MouseDown);
    Image8->OnClick = Bind(this, &TForm1::Image8Click);

    // The tray menu's items exist by now: the frame makes them first.
    Mute->OnClick = Bind(this, &TForm1::MuteClick);
    MasterVolume1->OnClick = Bind(this, &TForm1::MasterVolume1Click);
    Controlpanel->OnClick = Bind(this, &TForm1::ControlpanelClick);
}
