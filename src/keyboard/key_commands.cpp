#include "keyboard/key_commands.h"

#include "app/unit1.h"
#include "controls/slider.h"
#include "widgets/rx_slider.h"
#include "xaudio/xaudio_player.h"

namespace {

constexpr int kSeekStepSeconds = 5;
// A twentieth of the bar, as a wheel's notch moves a volume elsewhere.
constexpr int kVolumeStep = 5;

constexpr int kReturn = 13, kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46;

bool Within(const QWidget* focus, const QWidget* control) {
    return focus && control && (focus == control || control->isAncestorOf(focus));
}

// Seconds of an "hh:mm:ss" display (the time and length texts), -1 if none.
int Seconds(const QString& text) {
    const QStringList parts = text.trimmed().split(':');
    if (parts.size() != 3) return -1;
    int total = 0;
    for (const QString& p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok || v < 0) return -1;
        total = total * 60 + v;
    }
    return total;
}

void SeekBy(TForm1& form, int seconds) {
    const int length = Seconds(form.DurationText->Caption());
    const int now = Seconds(form.TimecodeText->Caption());
    // A stream without a length (a station) has nowhere to seek to.
    if (length <= 0 || now < 0) return;
    form.XaudioPlayer->InputSeek(std::clamp(now + seconds, 0, length), length);
}

void StepVolume(TForm1& form, int step) {
    TSlider* bar = form.VolumeSlider;
    bar->SetPosition(std::clamp(bar->Position() + step, bar->Minimum(), bar->Maximum()));
    // What the volume bar runs when a drag ends there.
    form.VolumeChange(bar);
}

}  // namespace

void RunKeyCommand(TForm1& form, int& Key, TShiftState Shift) {
    if (Shift & (ssCtrl | ssAlt | ssShift)) return;
    const QWidget* focus = form.KeyReceiver();
    if (Within(focus, form.Edit1)) return;
    bool sliderFocused = false;
    for (const TRxSlider* s : {form.RxSlider1, form.RxSlider2, form.RxSlider3, form.RxSlider4, form.RxSlider5,
                               form.RxSlider6, form.RxSlider7, form.RxSlider8, form.BalanceTrackBar, form.PcmTrackBar})
        sliderFocused = sliderFocused || Within(focus, s);
    const bool listFocused =
        Within(focus, form.ListBox1) || Within(focus, form.ListBox2) || Within(focus, form.TextListBox1);

    switch (Key) {
    case 'Z': form.GradBtn5Click(form.GradBtn5); break;
    case 'X': form.GradBtn1Click(form.GradBtn1); break;
    case 'C': form.GradBtn2Click(form.GradBtn2); break;
    case 'V': form.GradBtn3Click(form.GradBtn3); break;
    case 'B': form.GradBtn4Click(form.GradBtn4); break;
    case kSpace:
        // The state indicator tells whether the player plays.
        if (form.Image32->Picture().Bitmap() == form.Image33->Picture().Bitmap()) form.GradBtn2Click(form.GradBtn2);
        else form.GradBtn1Click(form.GradBtn1);
        break;
    case kLeft:
    case kRight:
        if (sliderFocused) return;
        SeekBy(form, Key == kLeft ? -kSeekStepSeconds : kSeekStepSeconds);
        break;
    case kUp:
    case kDown:
        if (sliderFocused || listFocused) return;
        StepVolume(form, Key == kUp ? kVolumeStep : -kVolumeStep);
        break;
    case kDelete:
        if (!form.ListBox2->Visible()) return;
        form.DelClick(form.Del);
        break;
    case kReturn:
        if (!Within(focus, form.ListBox2)) return;
        form.ListBox2DblClick(form.ListBox2);
        break;
    default: return;
    }
    Key = 0;
}
