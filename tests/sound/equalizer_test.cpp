// The equalizer through the window: the record the decoder receives, the
// presets with their press, click and release, the drawn curve, and the
// on/off switch and reset of the action row.
#include <QTest>

#include "controls/slider.h"
#include "widgets/label.h"
#include "widgets/rx_slider.h"
#include "sound_form.h"

namespace {

// Both ends are included, and both must lie in 0 to 31 because the value is also written 32
// entries further on.
struct Span {
    int first, last, value;
};

// A full record from the entries of its left half; unnamed entries are 0 and
// the right half repeats the left.
std::array<int, 64> Record(std::initializer_list<Span> spans) {
    std::array<int, 64> r{};
    for (const Span& s : spans)
        for (int e = s.first; e <= s.last; ++e) r[e] = r[e + 32] = s.value;
    return r;
}

// Expected slider values from band 1 to band 8, in the order BandValues() returns them.
const std::vector<int> kFlat(8, 0);
const std::vector<int> kRock = {25, 15, -18, -59, -63, -40, 50, 100};
const std::vector<int> kPop = {35, 10, -35, -59, -27, 43, 80, 100};
const std::vector<int> kDance = {38, 28, -13, -64, -64, -8, 45, 55};

// Starts each test in the control view with the equalizer still off. Commands() hands over what
// was sent since its last call, so a bare call discards earlier traffic before the step under
// test.
class Equalizer : public SoundForm {
protected:
    void SetUp() override {
        SoundForm::SetUp();
        StartInControlView();
        // A black background lets the curve be read off the picture.
        QImage black(150, 32, QImage::Format_RGB32);
        black.fill(Qt::black);
        form->ImageBack->Picture().SetBitmap(black);
        // MarkedPreset tells the chosen look (Image28) from the other one (Image29) by their
        // pixels, so the two must differ.
        ASSERT_NE(form->Image28->Picture().Bitmap(), form->Image29->Picture().Bitmap());
    }
    void SetBands(const std::vector<int>& values) {
        // The sliders move one after another, and with the equalizer on each one that really
        // changes sends a record of its own.
        for (size_t i = 0; i < values.size(); ++i) Bands()[i]->SetValue(values[i]);
    }
    // Which preset button shows the chosen look; -1 for none, -2 for a mix
    // that no press can give.
    int MarkedPreset() const {
        // The position in this array is the preset's index: 0 Default, 1 Rock, 2 Pop, 3 Dance.
        TImage* buttons[] = {form->Image25, form->Image26, form->Image27, form->Image30};
        int marked = -1;
        for (int i = 0; i < 4; ++i) {
            const QImage& look = buttons[i]->Picture().Bitmap();
            if (look == form->Image28->Picture().Bitmap()) {
                // A second button with the chosen look means the earlier one was not unmarked.
                if (marked != -1) return -2;
                marked = i;
            } else if (look != form->Image29->Picture().Bitmap()) {
                return -2;
            }
        }
        return marked;
    }
    QImage Curve() const { return form->PaintEqGraph->Picture().Bitmap(); }
};

}  // namespace

TEST_F(Equalizer, RecordLayoutFollowsTheBandTable) {
    struct Case {
        const char* name;
        std::vector<int> bands;
        std::array<int, 64> record;
    };
    // Bands 1 to 5 fill entries 0 to 4, band 6 fills 5 and 6, band 7 fills 7 to 10 and band 8
    // fills 11 to 18. Entries 19 to 31 hold 100 whatever the bands say, which is why "all at 100"
    // is a single span.
    const Case cases[] = {
        {"band 1 at -100", {-100, 0, 0, 0, 0, 0, 0, 0}, Record({{0, 0, -100}, {19, 31, 100}})},
        {"band 8 at 100", {0, 0, 0, 0, 0, 0, 0, 100}, Record({{11, 18, 100}, {19, 31, 100}})},
        {"band 6 fills two entries", {0, 0, 0, 0, 0, 7, 0, 0}, Record({{5, 6, 7}, {19, 31, 100}})},
        {"band 7 fills four entries", {0, 0, 0, 0, 0, 0, -3, 0}, Record({{7, 10, -3}, {19, 31, 100}})},
        {"bands 2 to 5 one entry each",
         {0, 1, 2, 3, 4, 0, 0, 0},
         Record({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {19, 31, 100}})},
        {"all at -100", std::vector<int>(8, -100), Record({{0, 18, -100}, {19, 31, 100}})},
        {"all at 100", std::vector<int>(8, 100), Record({{0, 31, 100}})},
    };
    SwitchEqualizer("on");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going back to flat and discarding those records makes the count below exact: only the
        // non-zero bands move. "Bands 2 to 5" therefore gives four records.
        SetBands(kFlat);
        Commands();
        SetBands(c.bands);
        const auto records = EqualizerRecords(Commands());
        int changed = 0;
        for (int v : c.bands) changed += v != 0;
        // One complete record per band that moved; the last holds them all.
        ASSERT_EQ(int(records.size()), changed);
        // An empty optional stands for the "off" command, so it is ruled out before the record is
        // read.
        ASSERT_TRUE(records.back().has_value());
        EXPECT_EQ(*records.back(), c.record);
    }
}

TEST_F(Equalizer, ClearSwitchesItOnAndOffInTheControlView) {
    ASSERT_EQ(form->Clear->Caption(), "off");
    // With the equalizer off, a moved band sends the "off" command instead of a record, but the
    // slider keeps its value for later.
    form->RxSlider1->SetValue(-40);
    EXPECT_EQ(EqualizerRecords(Commands()), std::vector<EqualizerRecord>{std::nullopt});

    QTest::mouseClick(form->Clear, Qt::LeftButton);
    EXPECT_EQ(form->Clear->Caption(), "on");
    EXPECT_EQ(form->Clear->BeginColor(), clLime);
    EXPECT_EQ(form->Clear->Hint(), "Enable\\Disable_Equalizer");
    EXPECT_EQ(form->Clear->Tag(), 1);
    // The values set while it was off apply at once.
    EXPECT_EQ(EqualizerRecords(Commands()), std::vector<EqualizerRecord>{Record({{0, 0, -40}, {19, 31, 100}})});

    QTest::mouseClick(form->Clear, Qt::LeftButton);
    EXPECT_EQ(form->Clear->Caption(), "off");
    EXPECT_EQ(form->Clear->BeginColor(), clWhite);
    EXPECT_EQ(form->Clear->Hint(), "Enable\\Disable_Equalizer");
    EXPECT_EQ(form->Clear->Tag(), 0);
    // Switching off sends the bare command, with no record of the bands.
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_codec_equalizer off"});
    // The playlist was not touched.
    EXPECT_TRUE(form->ListBox2->Count() == 0 && form->TrackPaths.Count() == 0);
}

TEST_F(Equalizer, ClearIsTheSwitchWheneverThePlaylistIsHidden) {
    // The radio view hides the playlist too.
    form->Label3Click(form.get());
    ASSERT_EQ(form->Clear->Caption(), "off");
    QTest::mouseClick(form->Clear, Qt::LeftButton);
    EXPECT_EQ(form->Clear->Caption(), "on");
    // The bands are still flat, so just the fixed entries 19 to 31 are non-zero.
    EXPECT_EQ(EqualizerRecords(Commands()), std::vector<EqualizerRecord>{Record({{19, 31, 100}})});

    // Before any view is chosen the button reads "Clear", which is not
    // "off": the click switches the equalizer off.
    form.reset();
    fake_xa_reset();
    StartForm();
    Commands();
    ASSERT_EQ(form->Clear->Caption(), "Clear");
    ASSERT_FALSE(form->ListBox2->Visible());
    QTest::mouseClick(form->Clear, Qt::LeftButton);
    EXPECT_EQ(form->Clear->Caption(), "off");
    EXPECT_EQ(form->Clear->BeginColor(), clWhite);
    EXPECT_EQ(Commands(), std::vector<std::string>{"set_codec_equalizer off"});
}

TEST_F(Equalizer, BandStepsWhileOffSwitchItOffEachTimeAndStillShow) {
    TRxSlider* band = form->RxSlider3;
    QTest::keyClick(band, Qt::Key_Up);
    QTest::keyClick(band, Qt::Key_Up);
    EXPECT_EQ(Commands(), std::vector<std::string>(2, "set_codec_equalizer off"));
    // Two key presses give 10, so this band moves by 5 a press.
    EXPECT_EQ(band->Value(), 10);
    EXPECT_EQ(form->Label20->Caption(), "Freq 560hz: 10");
    QTest::mouseMove(band, QPoint(5, 5));
    EXPECT_EQ(band->Hint(), "Frequency 560hz: 10");
    // Value 10 lifts band 3 one row above the flat line at row 16.
    const CurveTrace trace = TraceCurve(Curve(), 0, 149);
    // From -100 to 100 the curve spans rows 28 to 3, about one row for every 8 units, so 10 units
    // lift it from row 16 to row 15. The flat parts stay on 16.
    EXPECT_EQ(trace.rows, (std::set<int>{15, 16}));

    // Four presses of 5 take the band from 10 to -10.
    for (int i = 0; i < 4; ++i) QTest::keyClick(band, Qt::Key_Down);
    EXPECT_EQ(Commands(), std::vector<std::string>(4, "set_codec_equalizer off"));
    EXPECT_EQ(form->Label20->Caption(), "Freq 560hz: -10");
    QTest::mouseMove(band, QPoint(6, 5));
    EXPECT_EQ(band->Hint(), "Frequency 560hz: -10");

    // The step keys of the upper bands are larger.
    QTest::keyClick(form->RxSlider4, Qt::Key_Up);
    // One press gives 10 here, where RxSlider3 needed two.
    EXPECT_EQ(form->RxSlider4->Value(), 10);
    EXPECT_EQ(form->Label20->Caption(), "Freq 1khz: 10");
}

TEST_F(Equalizer, ReleasingABandShowsTheVolumeBarsPosition) {
    xa_message report{};
    report.type = XA_MSG_OUTPUT_VOLUME;
    // 40 differs from the 70% the other tests see at start, so the final readout must come from
    // this report. The middle value repeats PcmTrackBar's own, which leaves that bar where it is.
    report.u.volume = {40, uint8_t(form->PcmTrackBar->Value()), 50};
    Inject(report);
    ASSERT_EQ(form->VolumeSlider->Position(), 40);
    // The key puts the band's text into Label20, so there is something for the mouse release to
    // replace.
    QTest::keyClick(form->RxSlider5, Qt::Key_Up);
    ASSERT_EQ(form->Label20->Caption(), "Freq 3khz: 10");
    QTest::mouseClick(form->RxSlider5, Qt::LeftButton, {}, QPoint(12, 30));
    EXPECT_EQ(form->Label20->Caption(), "Volume: 40%");
}

TEST_F(Equalizer, DefaultOnFlatBandsSendsNothingButRedraws) {
    SwitchEqualizer("on");
    Commands();
    // The bands already stand at 0, so no slider changes and nothing is sent. The mark, the
    // readout and the curve must still be brought up to date.
    QTest::mouseClick(form->Image25, Qt::LeftButton);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(MarkedPreset(), 0);
    EXPECT_EQ(form->Label20->Caption(), "Volume: 70%");
    const CurveTrace trace = TraceCurve(Curve(), 0, 149);
    EXPECT_EQ(trace.rows, std::set<int>{16});
}

TEST_F(Equalizer, RockFromFlatBandsShowsTheTopBandUntilRelease) {
    SwitchEqualizer("on");
    Commands();
    QString readoutAtRelease;
    // The wrapper reads Label20 before the form's own release handler runs, because that handler
    // puts the volume text back.
    const TMouseEvent up = form->Image26->OnMouseUp;
    form->Image26->OnMouseUp = [&](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        readoutAtRelease = form->Label20->Caption();
        up(s, b, sh, x, y);
    };

    // The press alone marks the button. The bands move only when the release completes the click.
    QTest::mousePress(form->Image26, Qt::LeftButton);
    EXPECT_EQ(MarkedPreset(), 1);
    EXPECT_EQ(BandValues(), kFlat);
    EXPECT_TRUE(Commands().empty());

    QTest::mouseRelease(form->Image26, Qt::LeftButton);
    EXPECT_EQ(BandValues(), kRock);
    // Band 8 is set last, so its text is the one left standing when the release handler starts.
    EXPECT_EQ(readoutAtRelease, "Freq 16khz: 100");
    EXPECT_EQ(form->Label20->Caption(), "Volume: 70%");
    const auto records = EqualizerRecords(Commands());
    // None of Rock's eight values is 0, so from flat each band moves and sends one record.
    ASSERT_EQ(records.size(), 8u);
    ASSERT_TRUE(records.back().has_value());
    // Band 8's 100 in entries 11 to 18 runs into the fixed 100 of entries 19 to 31, so one span
    // covers both.
    EXPECT_EQ(
        *records.back(),
        Record(
            {{0, 0, 25}, {1, 1, 15}, {2, 2, -18}, {3, 3, -59}, {4, 4, -63}, {5, 6, -40}, {7, 10, 50}, {11, 31, 100}}));
}

TEST_F(Equalizer, EachPresetSetsItsBandsAndMarksItsButton) {
    struct Case {
        TImage* TForm1::*button;
        int index;
        const std::vector<int>* values;
    };
    // Default comes last so that flat is reached from Rock's values and not from bands that were
    // flat already. Each click must also unmark the preset before it.
    const Case cases[] = {{&TForm1::Image27, 2, &kPop},
                          {&TForm1::Image30, 3, &kDance},
                          {&TForm1::Image26, 1, &kRock},
                          {&TForm1::Image25, 0, &kFlat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The equalizer is off throughout, yet the presets still move the sliders.
        QTest::mouseClick((*form).*c.button, Qt::LeftButton);
        EXPECT_EQ(BandValues(), *c.values);
        EXPECT_EQ(MarkedPreset(), c.index);
        EXPECT_EQ(form->Label20->Caption(), "Volume: 70%");
    }
}

// The chosen and the other looks are copied onto the buttons as pictures;
// each button's name stays readable over them, whole, and the chosen
// button is the one that shows the chosen look.
TEST_F(Equalizer, PresetNamesStayReadableAfterAnyPress) {
    TImage* buttons[] = {form->Image25, form->Image26, form->Image27, form->Image30};
    const char* names[] = {"Default", "Rock", "Pop", "Dance"};
    // The round with -1 checks the start, when no preset is marked.
    for (int pressed = -1; pressed < 4; ++pressed) {
        SCOPED_TRACE(pressed < 0 ? "at start" : names[pressed]);
        if (pressed >= 0) QTest::mouseClick(buttons[pressed], Qt::LeftButton);
        EXPECT_EQ(MarkedPreset(), pressed);
        QImage shown[4];
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(names[i]);
            // grab() draws the button with its child label, while Picture() holds only the copied
            // look. Both are brought to one format, since QImage treats different formats as
            // unequal.
            shown[i] = buttons[i]->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage bare = buttons[i]->Picture().Bitmap().convertToFormat(QImage::Format_RGB32);
            EXPECT_NE(shown[i], bare) << "nothing drawn over the copied look";
            const auto* name = buttons[i]->findChild<TLabel*>();
            ASSERT_NE(name, nullptr);
            EXPECT_TRUE(name->isVisible());
            EXPECT_EQ(name->Caption(), names[i]);
            // The text must fit the button's width, and the label's rectangle must lie inside the
            // button, or part of the name would be cut off.
            EXPECT_LE(QFontMetrics(name->TextFont()).horizontalAdvance(name->Caption()), buttons[i]->Width());
            EXPECT_TRUE(buttons[i]->rect().contains(name->geometry()));
        }
        // The buttons that are not chosen share one picture, so it is their names that make them
        // differ.
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) EXPECT_NE(shown[i], shown[j]) << names[i] << " looks like " << names[j];
    }
}

TEST_F(Equalizer, PresetReleasedOutsideOnlyMarksIt) {
    QTest::mousePress(form->Image27, Qt::LeftButton);
    // The point is relative to the button, so (-4, -4) lies outside it: the release arrives but
    // does not count as a click. The release handler still restores the volume text.
    QTest::mouseRelease(form->Image27, Qt::LeftButton, {}, QPoint(-4, -4));
    EXPECT_EQ(MarkedPreset(), 2);
    EXPECT_EQ(BandValues(), kFlat);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(form->Label20->Caption(), "Volume: 70%");
}

TEST_F(Equalizer, CurveRunsThroughTheBandLevels) {
    struct Case {
        const char* name;
        std::vector<int> bands;
        // Columns looked at; 0 to 149 is the full width of the picture.
        int x0, x1;
        std::set<int> rows;
    };
    // Band 1 at the top and the rest at the bottom give one steep fall. The two cases using it
    // check columns 0 to 20 and 40 to 149 and leave out the slope between them.
    const std::vector<int> firstHigh = {100, -100, -100, -100, -100, -100, -100, -100};
    // The levels 100, 0 and -100 lie on rows 3, 16 and 28. "Last band alone" stops at column 128,
    // before the curve drops to band 8.
    const Case cases[] = {
        {"all at 100", std::vector<int>(8, 100), 0, 149, {3}},
        {"all at -100", std::vector<int>(8, -100), 0, 149, {28}},
        // The first segment stays at band 1's height up to x = 21.
        {"first segment of band 1 at 100", firstHigh, 0, 20, {3}},
        {"the rest at -100", firstHigh, 40, 149, {28}},
        {"last band alone", {0, 0, 0, 0, 0, 0, 0, -100}, 0, 128, {16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBands(c.bands);
        // Called directly so that the curve is redrawn even if no slider moved, as when two cases
        // in a row use firstHigh.
        form->RxSlider1Changed(form.get());
        const CurveTrace trace = TraceCurve(Curve(), c.x0, c.x1);
        EXPECT_EQ(trace.rows, c.rows);
    }
    // The curve runs from x = 3 to x = 147.
    SetBands(std::vector<int>(8, 100));
    form->RxSlider1Changed(form.get());
    const CurveTrace whole = TraceCurve(Curve(), 0, 149);
    // Both ends may fall up to two columns short of the nominal 3 and 147.
    EXPECT_GE(whole.firstX, 3);
    EXPECT_LE(whole.firstX, 5);
    EXPECT_GE(whole.lastX, 145);
    EXPECT_LE(whole.lastX, 147);
}

TEST_F(Equalizer, ResetPutsEveryBandAtTheBottomAndUnmarksThePresets) {
    // Rock gives the reset a mark to remove and leaves every band above -100, so all eight have to
    // move.
    QTest::mouseClick(form->Image26, Qt::LeftButton);
    ASSERT_EQ(MarkedPreset(), 1);
    Commands();
    ASSERT_EQ(form->Del->Caption(), "Reset");
    QTest::mouseClick(form->Del, Qt::LeftButton);
    EXPECT_EQ(BandValues(), std::vector<int>(8, -100));
    EXPECT_EQ(MarkedPreset(), -1);
    // The equalizer is off, so each of the eight moves sends "off" and no record.
    EXPECT_EQ(Commands(), std::vector<std::string>(8, "set_codec_equalizer off"));
    // Reset does not bring back the volume text as a preset's release does, so the readout keeps
    // the band set last.
    EXPECT_EQ(form->Label20->Caption(), "Freq 16khz: -100");
    EXPECT_EQ(TraceCurve(Curve(), 0, 149).rows, std::set<int>{28});
}
