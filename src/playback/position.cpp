// The seek bar, the elapsed time and the stream length.
#include "app/unit1.h"
#include "controls/slider.h"
#include "model/player_state.h"
#include "model/time_text.h"
#include "xaudio/xaudio_player.h"

// Keeps the seek bar, elapsed time and length text in step with the decoder's notifications, and
// turns slider changes into seeks. The mouse handlers set SliderDragging; while it is true,
// position notifications are dropped so they cannot move the held slider. The two texts still
// update during a drag.
void TForm1::XaudioPlayerNotifyInputPosition(TObject*, uint32_t Offset, uint32_t Range) {
    if (SliderDragging) return;
    const int64_t span = int64_t(SeekSlider->Maximum()) - SeekSlider->Minimum();
    // Offset 250 of Range 1000 over a span of 400 gives 100; a zero Range gives 0 rather than a
    // division by zero.
    const int64_t p = Range == 0 ? 0 : int64_t(Offset) * span / int64_t(Range);
    SeekSlider->SetPosition(int(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX)));
    if (MediaPlayer1->IsOpen() && MediaPlayer1->Mode() == TMPModes::mpPlaying)
        SeekSlider->SetMaximum(MediaPlayer1->Length());
}

void TForm1::XaudioPlayerNotifyInputTimecode(TObject*, uint8_t Hours, uint8_t Minutes, uint8_t Seconds, uint8_t) {
    // Never past the length shown: that is told in whole seconds, and a
    // file's guessed one may be told before its measured one.
    const int64_t shown = State->LengthMs() / 1000;
    // With 183 shown, 0:03:05 is 185, so the caption is built from 183. A shown of 0 sets no
    // limit.
    const int64_t elapsed = Hours * 3600 + Minutes * 60 + Seconds;
    if (shown > 0 && elapsed > shown) TimecodeText->SetCaption(TimeText(shown / 3600, shown % 3600 / 60, shown % 60));
    else TimecodeText->SetCaption(TimeText(Hours, Minutes, Seconds));
}

void TForm1::XaudioPlayerNotifyStreamDuration(TObject*, uint32_t Duration) {
    DurationText->SetCaption(LengthText(Duration));
}

void TForm1::SliderChange(TObject*) {
    XaudioPlayer->InputSeek(SeekSlider->Position(), SeekSlider->Maximum());
    if (MediaPlayer1->IsOpen()) {
        const int v = MediaPlayer1->Position();
        // Exactly 400 apart is still tolerated: at 1000, a v of 1400 changes nothing and 1401
        // moves the slider.
        if (v < SeekSlider->Position() - 400 || v > SeekSlider->Position() + 400) SeekSlider->SetPosition(v);
    }
}

void TForm1::SliderMouseDown(TObject*, TMouseButton, TShiftState, int, int) { SliderDragging = true; }

void TForm1::SliderMouseUp(TObject*, TMouseButton, TShiftState, int, int) { SliderDragging = false; }
