// The level sliders of the control panel: eight equalizer bands, the
// hidden upper-band level, balance and wave level.
#include "app/skin.h"
#include "app/unit1.h"
#include "widgets/rx_slider.h"

// Must run before BindEqualizerEvents and before anything reads a slider, and needs both panels to
// exist. No handler is attached yet, so the starting values set here are not sent on.
void TForm1::CreateLevelSliders() {
    const TPicture thumbV = SkinPicture("RxThumbV", true);
    const TPicture thumbH = SkinPicture("RxThumbH", true);
    const int bandX[8] = {1, 20, 39, 58, 77, 96, 115, 134};
    // Addresses of the form's slider pointers, so that the loop can fill the eight members in band
    // order.
    TRxSlider** bands[8] = {&RxSlider1, &RxSlider2, &RxSlider3, &RxSlider4,
                            &RxSlider5, &RxSlider6, &RxSlider7, &RxSlider8};
    for (int i = 0; i < 8; ++i) {
        auto* s = new TRxSlider(ScrewPanel1);
        // The columns stand 19 pixels apart but are 24 wide, so neighbours overlap by 5.
        s->SetBounds(bandX[i], 60, 24, 60);
        s->SetOrientation(TRxSliderOrientation::soVertical);
        // The range goes in before the value because the slider clamps.
        s->SetMinValue(-100);
        s->SetMaxValue(100);
        s->SetValue(0);
        // The three lowest bands move in steps of 5, the others in steps of 10.
        s->SetIncrement(i < 3 ? 5 : 10);
        s->SetShowHint(true);
        s->SetThumbPicture(thumbV);
        s->SetColor(clGray);  // the application-workspace colour
        *bands[i] = s;
    }

    // Never shown; it exists to hold the ninth level that UpdateEqualizer reads, here the top of
    // its range.
    RxSlider9 = new TRxSlider(this);
    RxSlider9->SetBounds(300, 600, 24, 60);
    RxSlider9->SetOrientation(TRxSliderOrientation::soVertical);
    RxSlider9->SetMinValue(-100);
    RxSlider9->SetMaxValue(100);
    RxSlider9->SetValue(100);
    RxSlider9->SetVisible(false);

    BalanceTrackBar = new TRxSlider(ScrewPanel2);
    BalanceTrackBar->SetBounds(15, 5, 45, 32);
    BalanceTrackBar->SetOrientation(TRxSliderOrientation::soHorizontal);
    BalanceTrackBar->SetMinValue(0);
    BalanceTrackBar->SetMaxValue(100);
    // 50 is the centre, ten clicks of a balance button from either end.
    BalanceTrackBar->SetValue(50);
    BalanceTrackBar->SetIncrement(10);
    BalanceTrackBar->SetHint("Balanço");
    BalanceTrackBar->SetShowHint(true);
    BalanceTrackBar->SetThumbPicture(thumbH);

    PcmTrackBar = new TRxSlider(ScrewPanel2);
    PcmTrackBar->SetBounds(22, 54, 42, 71);
    PcmTrackBar->SetOrientation(TRxSliderOrientation::soVertical);
    PcmTrackBar->SetMinValue(0);
    PcmTrackBar->SetMaxValue(100);
    PcmTrackBar->SetValue(0);
    PcmTrackBar->SetIncrement(10);
    PcmTrackBar->SetHint("WaveVolume");
    PcmTrackBar->SetShowHint(true);
    PcmTrackBar->SetThumbPicture(thumbV);
}
