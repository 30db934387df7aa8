/*
 * Starts the main window for the sound tests, works its equalizer controls, and turns logged
 * commands or a drawn curve into values a test can compare. The two parsers depend only on their
 * arguments, while the other helpers need a window that has already been started. Failed checks
 * are recorded inside the helpers.
 */
#include "sound_form.h"

#include <QTest>
#include <sstream>

#include "widgets/rx_slider.h"

void SoundForm::StartInControlView(const QByteArray& ini) {
    if (!ini.isEmpty()) WriteProgramFile("Corvanel.ini", ini);
    StartForm();
    form->Label2Click(form.get());
    Deliver();
    Commands();
}

std::vector<EqualizerRecord> SoundForm::EqualizerRecords(const std::vector<std::string>& lines) {
    const std::string prefix = "set_codec_equalizer ";
    std::vector<EqualizerRecord> records;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) != 0) continue;
        const std::string rest = line.substr(prefix.size());
        if (rest == "off") {
            // An empty record keeps the place of "off" in the order of commands.
            records.emplace_back();
            continue;
        }
        std::istringstream in(rest);
        std::array<int, 64> entries{};
        for (int& e : entries) in >> e;
        // A missing or non-numeric entry leaves the stream failed for all later reads, so one
        // check covers all 64.
        EXPECT_FALSE(in.fail()) << line;
        records.emplace_back(entries);
    }
    return records;
}

void SoundForm::SwitchEqualizer(const char* caption) {
    // Two clicks at most, so a caption that never appears fails below instead of looping forever.
    for (int i = 0; i < 2 && form->Clear->Caption() != caption; ++i) QTest::mouseClick(form->Clear, Qt::LeftButton);
    ASSERT_EQ(form->Clear->Caption(), caption);
}

std::vector<TRxSlider*> SoundForm::Bands() const {
    return {form->RxSlider1, form->RxSlider2, form->RxSlider3, form->RxSlider4,
            form->RxSlider5, form->RxSlider6, form->RxSlider7, form->RxSlider8};
}

std::vector<int> SoundForm::BandValues() const {
    std::vector<int> values;
    for (TRxSlider* band : Bands()) values.push_back(band->Value());
    return values;
}

CurveTrace TraceCurve(const QImage& picture, int x0, int x1) {
    CurveTrace trace;
    for (int x = x0; x <= x1; ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            // Dropping the alpha byte makes opaque black, 0xff000000, compare equal to 0.
            const QRgb p = picture.pixel(x, y) & 0xffffff;
            if (p == 0) continue;
            EXPECT_EQ(p, 0xffff00u) << "at " << x << "," << y;
            trace.rows.insert(y);
            // Columns run left to right, so the first hit is the leftmost; without any yellow both
            // ends stay -1.
            if (trace.firstX < 0) trace.firstX = x;
            trace.lastX = x;
        }
    }
    return trace;
}
