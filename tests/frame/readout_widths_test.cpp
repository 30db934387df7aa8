// Every readout of the window shows its whole text at its widest value: the
// text fits the readout's box in the font it is drawn in, and the readout
// rendered shows exactly that.
#include <QImage>
#include <QPainter>
#include <functional>

#include "controls/slider.h"
#include "form_fixture.h"
#include "widgets/rx_slider.h"

namespace {

// The label's own picture on black.
QImage Shown(TLabel* label) {
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The caption drawn in the given font into a box of the label's size, laid
// out as the label lays it out.
QImage Expected(TLabel* label, const QFont& font) {
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    if (!label->Transparent()) p.fillRect(image.rect(), ToQColor(label->Color()));
    p.setFont(font);
    p.setPen(ToQColor(label->FontColor()));
    p.drawText(image.rect(), ToQtAlignment(label->Alignment()) | Qt::AlignTop | Qt::TextSingleLine, label->Caption());
    return image;
}

struct Readout {
    const char* what;
    TLabel* (*label)(TForm1&);
    // Brings the readout to its widest value through the program's own
    // handlers, where it has one.
    std::function<void(TForm1&)> widest;
};

class Readouts : public FormTest {};

// The readout a case is about, whatever kind of label it is.
template <auto Member>
TLabel* Field(TForm1& f) {
    return f.*Member;
}

TEST_F(Readouts, EachShowsItsWholeTextAtItsWidestValue) {
    auto timecode = [](uint8_t h, uint8_t m, uint8_t s) {
        return [=](TForm1& f) { f.XaudioPlayerNotifyInputTimecode(&f, h, m, s, 0); };
    };
    auto duration = [](uint32_t seconds) {
        return [=](TForm1& f) { f.XaudioPlayerNotifyStreamDuration(&f, seconds); };
    };
    auto caption = [](TLabel* TForm1::*label, const char* text) {
        return [=](TForm1& f) { (f.*label)->SetCaption(text); };
    };
    const Readout readouts[] = {
        {"wave level at 100", &Field<&TForm1::Label7>, [](TForm1& f) { f.PcmTrackBar->SetValue(100); }},
        {"wave level at 0", &Field<&TForm1::Label7>, [](TForm1& f) { f.PcmTrackBar->SetValue(0); }},
        {"length at start", &Field<&TForm1::DurationText>, [](TForm1&) {}},
        {"length 99:59:59", &Field<&TForm1::DurationText>, duration(99 * 3600 + 59 * 60 + 59)},
        {"time at start", &Field<&TForm1::TimecodeText>, [](TForm1&) {}},
        {"time 255:59:59", &Field<&TForm1::TimecodeText>, timecode(255, 59, 59)},
        {"time 88:58:58", &Field<&TForm1::TimecodeText>, timecode(88, 58, 58)},
        {"volume 100", &Field<&TForm1::Label20>,
         [](TForm1& f) {
             f.VolumeSlider->SetPosition(100);
             f.VolumeChange(&f);
         }},
        {"band 12 kHz at -100", &Field<&TForm1::Label20>, [](TForm1& f) { f.RxSlider7->SetValue(-100); }},
        {"balance at -50", &Field<&TForm1::Label20>, [](TForm1& f) { f.BalanceTrackBar->SetValue(0); }},
        {"memory load 100", &Field<&TForm1::Label4>, caption(&TForm1::Label4, "100%")},
        // As the input-state handler writes it for row 9999 of 9999.
        {"track counter 9999/9999", &Field<&TForm1::Label8>, caption(&TForm1::Label8, "  9999/9999")},
        {"status at start", &Field<&TForm1::Label9>, caption(&TForm1::Label9, "Stream music loaded successfully")},
        {"status of a failed open", &Field<&TForm1::Label9>, caption(&TForm1::Label9, "Is not stream music uploaded")},
        {"progress", &Field<&TForm1::Label1>, [](TForm1& f) { f.XaudioPlayerNotifyProgress(&f, 0, 19, 0, {}); }},
        {"unknown progress", &Field<&TForm1::Label1>,
         [](TForm1& f) { f.XaudioPlayerNotifyProgress(&f, 0, 255, 0, {}); }},
        {"stream parameters", &Field<&TForm1::StreamParametersText>,
         [](TForm1& f) { f.XaudioPlayerNotifyStreamParameters(&f, 384000, 32767, 255); }},
    };
    for (const Readout& r : readouts) {
        SCOPED_TRACE(r.what);
        StartForm();
        r.widest(*form);
        TLabel* label = r.label(*form);
        const QString text = label->Caption();
        // The whole caption fits in the font it is drawn in, and it is drawn
        // in that font.
        EXPECT_LE(QFontMetrics(label->TextFont()).horizontalAdvance(text), label->width()) << text.toStdString();
        EXPECT_EQ(Shown(label), Expected(label, label->TextFont())) << text.toStdString();
        form.reset();
    }
}

}  // namespace
