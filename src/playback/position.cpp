// The seek bar, the elapsed time and the stream length.
#include "app/unit1.h"
#include "controls/slider.h"
#include "model/time_text.h"
#include "xaudio/xaudio_player.h"

void TForm1::XaudioPlayerNotifyInputPosition(TObject*, uint32_t Offset, uint32_t Range) {
    if (SliderDragging) return;
    const int64_t span = int64_t(SeekSlider->Maximum()) - SeekSlider->Minimum();
    const int64_t p = Range == 0 ? 0 : int64_t(Offset) * span / int64_t(Range);
    SeekSlider->SetPosition(int(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX)));
    if (MediaPlayer1->IsOpen() && MediaPlayer1->Mode() == TMPModes::mpPlaying)
        SeekSlider->SetMaximum(MediaPlayer1->Length());
}

void TForm1::XaudioPlayerNotifyInputTimecode(TObject*, uint8_t Hours, uint8_t Minutes, uint8_t Seconds, uint8_t) {
    TimecodeText->SetCaption(TimeText(Hours, Minutes, Seconds));
}

void TForm1::XaudioPlayerNotifyStreamDuration(TObject*, uint32_t Duration) {
    DurationText->SetCaption(LengthText(Duration));
}

void TForm1::SliderChange(TObject*) {
    XaudioPlayer->InputSeek(SeekSlider->Position(), SeekSlider->Maximum());
    if (MediaPlayer1->IsOpen()) {
        const int v = MediaPlayer1->Position();
        if (v < SeekSlider->Position() - 400 || v > SeekSlider->Position() + 400) SeekSlider->SetPosition(v);
    }
}

void TForm1::SliderMouseDown(TObject*, TMouseButton, TShiftState, int, int) { SliderDragging = true; }

void TForm1::SliderMouseUp(TObject*, TMouseButton, TShiftState, int, int) { SliderDragging = false; }
