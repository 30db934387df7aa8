// The player's commands as the window carries them out: each runs the
// handler of the button, row, bar or field that a user would use.
#include <algorithm>

#include "app/unit1.h"
#include "controls/slider.h"
#include "model/player_state.h"
#include "xaudio/xaudio_player.h"

void TForm1::Play() { GradBtn1Click(GradBtn1); }

void TForm1::Pause() { GradBtn2Click(GradBtn2); }

void TForm1::Stop() { GradBtn3Click(GradBtn3); }

void TForm1::Next() { GradBtn4Click(GradBtn4); }

void TForm1::Previous() { GradBtn5Click(GradBtn5); }

void TForm1::PlayRow(int row) {
    if (row < 0 || row >= ListBox2->Count()) return;
    ListBox2->SetItemIndex(row);
    ListBox2DblClick(ListBox2);
}

void TForm1::SeekTo(int64_t ms) {
    const int64_t length = State->LengthMs();
    // A stream without a length (a station) has nowhere to seek to.
    if (length <= 0 || ms < 0 || ms > length) return;
    // The seek bar's own command, as a part of the length.
    XaudioPlayer->InputSeek(int(std::min<int64_t>(ms, INT32_MAX)), int(std::min<int64_t>(length, INT32_MAX)));
}

void TForm1::SeekBy(int64_t ms) { SeekTo(std::clamp<int64_t>(State->ElapsedMs() + ms, 0, State->LengthMs())); }

void TForm1::SetVolume(int percent) {
    VolumeSlider->SetPosition(std::clamp(percent, VolumeSlider->Minimum(), VolumeSlider->Maximum()));
    // What the volume bar runs when a drag ends there.
    VolumeChange(VolumeSlider);
}

void TForm1::OpenStream(const QByteArray& address) {
    // The address goes into the address field, whose change opens it as
    // typing it does; the same address again is opened again.
    const QString text = QString::fromUtf8(address);
    if (Edit1->Text() != text) Edit1->SetText(text);
    else Edit1Change(Edit1);
}
