// The eight-band equalizer: the band sliders, the decoder's record, the
// presets and the drawn curve.
#include <QPainter>

#include "app/unit1.h"
#include "model/equalizer_record.h"
#include "widgets/rx_slider.h"
#include "xaudio/xaudio_player.h"

namespace {

// A member pointer names the slider without needing a form, so the table can exist before the
// window does. The row number is the band number used throughout.
struct Band {
    TRxSlider* TForm1::*slider;
    const char* frequency;  // as the band's texts name it
};

const Band kBands[8] = {
    {&TForm1::RxSlider1, "80hz"},  {&TForm1::RxSlider2, "260hz"}, {&TForm1::RxSlider3, "560hz"},
    {&TForm1::RxSlider4, "1khz"},  {&TForm1::RxSlider5, "3khz"},  {&TForm1::RxSlider6, "8khz"},
    {&TForm1::RxSlider7, "12khz"}, {&TForm1::RxSlider8, "16khz"},
};

// The values follow the order of kBands and stay within the sliders' range of -100 to 100.
struct Preset {
    TImage* TForm1::*button;
    int values[8];
};

const Preset kPresets[4] = {
    {&TForm1::Image25, {0, 0, 0, 0, 0, 0, 0, 0}},
    {&TForm1::Image26, {25, 15, -18, -59, -63, -40, 50, 100}},
    {&TForm1::Image27, {35, 10, -35, -59, -27, 43, 80, 100}},
    {&TForm1::Image30, {38, 28, -13, -64, -64, -8, 45, 55}},
};

}  // namespace

// Unless the tag of Clear is 1 the decoder gets a null record instead of levels. Otherwise all
// levels are sent together, whichever slider moved.
void TForm1::UpdateEqualizer() {
    if (Clear->Tag() != 1) {
        XaudioPlayer->SetCodecEqualizer(nullptr);
        return;
    }
    std::array<int, 9> levels{};
    for (int band = 0; band < 8; ++band) levels[size_t(band)] = ((*this).*kBands[band].slider)->Value();
    // The ninth level comes from the hidden slider, which CreateLevelSliders sets to 100.
    levels[8] = RxSlider9->Value();
    const XA_EqualizerInfo info = EqualizerRecord(levels);
    XaudioPlayer->SetCodecEqualizer(&info);
}

void TForm1::RxSliderChange(int band) {
    UpdateEqualizer();
    Label20->SetCaption(
        QString("Freq %1: %2").arg(kBands[band].frequency).arg(((*this).*kBands[band].slider)->Value()));
}

void TForm1::RxSliderMouseMove(int band) {
    TRxSlider* s = (*this).*kBands[band].slider;
    s->SetHint(QString("Frequency %1: %2").arg(kBands[band].frequency).arg(s->Value()));
}

void TForm1::RxSliderMouseUp(int) { Label20->SetCaption(VolumeText()); }

// Serves all eight bands despite its name: the whole curve is drawn anew from every slider.
void TForm1::RxSlider1Changed(TObject*) {
    const int W = EqGraphBuffer->Width();
    const int H = EqGraphBuffer->Height();
    int level[8];
    // Shifts -100..100 to 0..200, which the division by 8 below turns into a height of 0 to 25
    // pixels.
    for (int k = 0; k < 8; ++k) level[k] = ((*this).*kBands[k].slider)->Value() + 100;

    QImage& canvas = EqGraphBuffer->Picture().Canvas();
    QPainter p(&canvas);
    // The background covers the previous curve, which would otherwise remain in the buffer.
    p.drawImage(0, 0, ImageBack->Picture().Bitmap());
    p.setPen(QPen(QColor(255, 255, 0), 1, Qt::DotLine));
    // A flat band has level 100, and 100 / 8 is 12, so it lies at H - 16. The first line is level,
    // as both its ends use band 0.
    QPoint from(3, H - level[0] / 8 - 4);
    for (int i = 1; i <= 8; ++i) {
        const QPoint to(i * (W / 8) + 3, H - level[i - 1] / 8 - 4);
        p.drawLine(from, to);
        from = to;
    }
    p.end();
    // One draw of the finished buffer: the visible curve is never half-drawn.
    PaintEqGraph->AssignPicture(EqGraphBuffer->Picture());
}

// The buttons act as a group: the pressed one takes one picture and the rest the other. Letting go
// does not undo this, so the last preset stays marked.
void TForm1::PresetMouseDown(TImage* pressed) {
    for (const Preset& preset : kPresets) {
        TImage* button = (*this).*preset.button;
        button->AssignPicture(button == pressed ? Image28->Picture() : Image29->Picture());
    }
}

// Each slider that moves sends the equalizer through its OnChange, so the decoder passes through
// mixed states until the last band is set. The curve is then drawn with all the new values.
void TForm1::PresetClick(int preset) {
    for (int k = 0; k < 8; ++k) ((*this).*kBands[k].slider)->SetValue(kPresets[preset].values[k]);
    RxSlider1Changed(this);
}

void TForm1::PresetMouseUp() { Label20->SetCaption(VolumeText()); }

// The sliders and preset buttons must exist by now, since their pointers are followed here. The
// handlers copy band, button and i, because those locals end with each turn of the loops.
void TForm1::BindEqualizerEvents() {
    for (int band = 0; band < 8; ++band) {
        TRxSlider* s = (*this).*kBands[band].slider;
        s->OnChange = [this, band](TObject*) { RxSliderChange(band); };
        s->OnChanged = [this](TObject* sender) { RxSlider1Changed(sender); };
        s->OnMouseMove = [this, band](TObject*, TShiftState, int, int) { RxSliderMouseMove(band); };
        s->OnMouseUp = [this, band](TObject*, TMouseButton, TShiftState, int, int) { RxSliderMouseUp(band); };
    }
    for (int i = 0; i < 4; ++i) {
        TImage* button = (*this).*kPresets[i].button;
        button->OnMouseDown = [this, button](TObject*, TMouseButton, TShiftState, int, int) {
            PresetMouseDown(button);
        };
        button->OnClick = [this, i](TObject*) { PresetClick(i); };
        button->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { PresetMouseUp(); };
    }
}
