// The window's controls stand where the skin expects them, stacked so that
// the display area's panels cover each other in the right order.
#include <QGuiApplication>
#include <QScreen>

#include "controls/slider.h"
#include "form_fixture.h"
#include "widgets/rx_slider.h"

namespace {

// Holds the started window to fixed numbers: where each control stands, which parent it has, what
// covers what, and what a first start shows. The rows of kPlaces pair a function that fetches a
// control with its expected parent and rectangle, and ParentNamed turns the parent's name into a
// widget of the same form. Every test brings up its own window through the fixture before it reads
// any control. Position and stacking are checked apart, because several controls share one
// rectangle and only their order decides which is seen.
struct Place {
    const char* name;
    // A function rather than a pointer to the control, since the table is built before any form
    // exists.
    QWidget* (*control)(TForm1&);
    const char* parent;
    // In the parent's coordinates, as QWidget::geometry() gives them. TimecodeText has top -2, so
    // it begins two pixels above the edge of Panel18.
    int left, top, width, height;
};

// The lambda captures nothing, which is what lets it convert to the plain function pointer in
// Place.
#define C(field) [](TForm1& f) -> QWidget* { return f.field; }

const Place kPlaces[] = {
    {"Image2", C(Image2), "Form", 0, 0, 271, 117},
    {"Image1", C(Image1), "Form", 0, 117, 271, 201},
    {"PeakRight", C(PeakRight), "Form", 60, 10, 73, 3},
    {"PeakLeft", C(PeakLeft), "Form", 135, 10, 73, 3},
    {"Panel18", C(Panel18), "Form", 12, 17, 246, 16},
    {"SongName", C(SongName), "Form", 12, 34, 246, 13},
    {"Panel1", C(Panel1), "Form", 12, 48, 246, 13},
    {"Gauge2", C(Gauge2), "Form", 12, 64, 246, 1},
    {"SeekSlider", C(SeekSlider), "Form", 12, 68, 246, 16},
    {"GradBtn5", C(GradBtn5), "Form", 11, 93, 25, 17},
    {"GradBtn1", C(GradBtn1), "Form", 37, 93, 25, 17},
    {"GradBtn2", C(GradBtn2), "Form", 63, 93, 25, 17},
    {"GradBtn3", C(GradBtn3), "Form", 89, 93, 25, 17},
    {"GradBtn4", C(GradBtn4), "Form", 115, 93, 25, 17},
    {"Files", C(Files), "Form", 141, 93, 30, 17},
    {"VolumeSlider", C(VolumeSlider), "Form", 180, 93, 73, 16},
    {"ListBox2", C(ListBox2), "Form", 12, 132, 246, 132},
    {"Panel2", C(Panel2), "Form", 12, 132, 246, 149},
    {"ListBox1", C(ListBox1), "Form", 12, 132, 246, 132},
    {"Panel3", C(Panel3), "Form", 12, 132, 246, 149},
    {"Edit1", C(Edit1), "Form", 12, 267, 246, 14},
    {"Label9", C(Label9), "Form", 12, 267, 151, 14},
    {"Label8", C(Label8), "Form", 163, 267, 51, 14},
    {"DurationText", C(DurationText), "Form", 214, 267, 44, 14},
    {"Clear", C(Clear), "Form", 120, 291, 33, 17},
    {"Del", C(Del), "Form", 154, 291, 33, 17},
    {"Load", C(Load), "Form", 188, 291, 34, 17},
    {"Save", C(Save), "Form", 223, 291, 33, 17},
    {"TimecodeText", C(TimecodeText), "Panel18", 2, -2, 63, 16},
    {"Image32", C(Image32), "Panel18", 67, 4, 8, 7},
    {"StreamParametersText", C(StreamParametersText), "Panel18", 76, 0, 137, 15},
    {"Label1", C(Label1), "Panel18", 76, 0, 137, 14},
    {"Image16", C(Image16), "Panel18", 219, 5, 8, 7},
    {"Image13", C(Image13), "Panel18", 234, 5, 8, 7},
    {"Image39", C(Image39), "Panel1", 123, 2, 19, 10},
    {"ScrewPanel1", C(ScrewPanel1), "Panel2", 1, 1, 168, 147},
    {"PaintEqGraph", C(PaintEqGraph), "ScrewPanel1", 7, 26, 150, 32},
    {"ImageBack", C(ImageBack), "ScrewPanel1", 7, 26, 150, 32},
    {"Image25", C(Image25), "ScrewPanel1", 13, 7, 25, 15},
    {"Image26", C(Image26), "ScrewPanel1", 51, 7, 25, 15},
    {"Image27", C(Image27), "ScrewPanel1", 89, 7, 25, 15},
    {"Image30", C(Image30), "ScrewPanel1", 127, 7, 25, 15},
    {"RxSlider1", C(RxSlider1), "ScrewPanel1", 1, 60, 24, 60},
    {"RxSlider8", C(RxSlider8), "ScrewPanel1", 134, 60, 24, 60},
    {"ScrewPanel2", C(ScrewPanel2), "Panel2", 170, 1, 75, 147},
    {"Image11", C(Image11), "ScrewPanel2", 2, 14, 12, 11},
    {"Image12", C(Image12), "ScrewPanel2", 61, 14, 12, 11},
    {"BalanceTrackBar", C(BalanceTrackBar), "ScrewPanel2", 15, 5, 45, 32},
    {"Label7", C(Label7), "ScrewPanel2", 28, 42, 20, 13},
    {"PcmTrackBar", C(PcmTrackBar), "ScrewPanel2", 22, 54, 42, 71},
    {"Image8", C(Image8), "ScrewPanel2", 26, 126, 25, 15},
};

// Names not tested for here resolve to ScrewPanel2, so a row with a new parent needs its own line.
QWidget* ParentNamed(TForm1& f, const std::string& name) {
    if (name == "Form") return &f;
    if (name == "Panel18") return f.Panel18;
    if (name == "Panel1") return f.Panel1;
    if (name == "Panel2") return f.Panel2;
    if (name == "ScrewPanel1") return f.ScrewPanel1;
    return f.ScrewPanel2;
}

class WindowLayout : public FormTest {};

}  // namespace

TEST_F(WindowLayout, ControlsStandAtTheirPlaces) {
    StartForm();
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        QWidget* w = p.control(*form);
        // Stops the test at a missing control, because the next checks dereference it. A wrong
        // parent or rectangle is only noted and the loop goes on.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), ParentNamed(*form, p.parent));
        EXPECT_EQ(w->geometry(), QRect(p.left, p.top, p.width, p.height));
    }
    // The band sliders in their row, 19 pixels apart.
    TRxSlider* bands[] = {form->RxSlider1, form->RxSlider2, form->RxSlider3, form->RxSlider4,
                          form->RxSlider5, form->RxSlider6, form->RxSlider7, form->RxSlider8};
    // Band 8 comes out at 1 + 19 * 7 = 134, the same as its row in kPlaces. The sliders there are
    // 24 wide, so neighbours overlap by 5 pixels.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bands[i]->pos(), QPoint(1 + 19 * i, 60)) << "band " << i + 1;
}

TEST_F(WindowLayout, LabelRowHoldsItsLabelsAtTheirPlaces) {
    // The memory readout's first tick would replace "mu" on a slow start.
    TForm1Setup setup;
    setup.XaudioPath = FAKE_XAUDIO_PATH;
    ShowForm(setup);
    // The window is brought up step by step so that the timer can be stopped between showing it
    // and Deliver.
    form->PeakTimer->SetEnabled(false);
    Deliver();
    const std::tuple<TLabel*, int, int, const char*> labels[] = {
        {form->Label13, 3, 1, "Opt"},    {form->Label2, 25, 1, "Ctl"},  {form->Label3, 44, 1, "Radio"},
        {form->Label17, 74, 1, "Video"}, {form->Label6, 104, 1, "Pls"}, {form->Label4, 153, 0, "mu"},
    };
    for (const auto& [label, x, y, caption] : labels) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(label->parentWidget(), form->Panel1);
        EXPECT_EQ(label->pos(), QPoint(x, y));
        EXPECT_EQ(label->Caption(), caption);
    }
}

TEST_F(WindowLayout, DisplayAreaStacksBottomToTopAndCoversTheStatusRow) {
    StartForm();
    // Qt paints sibling widgets in the order of the parent's child list, so a later index lies on
    // top. indexOf gives -1 for a widget that is not a direct child of the form.
    const QObjectList& order = form->children();
    auto level = [&](QWidget* w) { return order.indexOf(w); };
    QWidget* stack[] = {form->ListBox2,     form->Panel2,       form->ListBox1,
                        form->TextListBox1, form->SecretPanel1, form->Panel3};
    // Comparing neighbours is enough: if each lies above the one before, the whole stack is in
    // order.
    for (size_t i = 1; i < std::size(stack); ++i) EXPECT_LT(level(stack[i - 1]), level(stack[i])) << i;
    // These three labels fill the row that Edit1 covers: 12 + 151 = 163, 163 + 51 = 214 and 214 +
    // 44 = 258, which is also 12 + 246. Panel2 runs from 132 to 281 and so reaches over that row,
    // whereas the list boxes end at 264, above it.
    for (QWidget* status : {static_cast<QWidget*>(form->Label9), static_cast<QWidget*>(form->Label8),
                            static_cast<QWidget*>(form->DurationText)}) {
        EXPECT_LT(level(status), level(form->Edit1));
        EXPECT_LT(level(status), level(form->Panel2));
    }
    // With the checks above, this also puts Panel3 over the three status labels.
    EXPECT_LT(level(form->Edit1), level(form->Panel3));
}

TEST_F(WindowLayout, FirstStartWithoutFiles) {
    StartForm();
    EXPECT_EQ(form->size(), QSize(270, 317));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred across, with a quarter of the free height above. On a 1920 by 1080 screen that is
    // (825, 190), since 763 / 4 is cut to a whole number. The full screen geometry counts, not the
    // area left free by desktop panels.
    EXPECT_EQ(form->pos(), QPoint((screen.width() - 270) / 2, (screen.height() - 317) / 4));

    // The element type is spelled out because the controls are of different classes and a bare
    // braced list would not deduce one.
    for (TControl* c : std::initializer_list<TControl*>{form->ListBox1, form->Edit1, form->ListBox2, form->Panel2,
                                                        form->TextListBox1, form->SecretPanel1, form->Panel3})
        EXPECT_FALSE(c->Visible());
    EXPECT_EQ(form->Label2->FontColor(), 0);
    EXPECT_EQ(form->Label3->FontColor(), 0);
    EXPECT_EQ(form->Label6->FontColor(), 0);
    EXPECT_EQ(form->Label13->FontColor(), clTeal);
    EXPECT_EQ(form->Label17->FontColor(), clTeal);
    // The slider, the caption and the gauge have to agree on the same default of 70.
    EXPECT_EQ(form->VolumeSlider->Position(), 70);
    EXPECT_EQ(form->Label20->Caption(), "Volume: 70%");
    EXPECT_EQ(form->Gauge2->Progress(), 70);
    EXPECT_EQ(form->ListBox1->Count(), 18);
    EXPECT_EQ(form->ListBox1->ItemIndex(), 0);
    EXPECT_EQ(form->ListBox2->Count(), 0);
    EXPECT_EQ(form->Label9->Caption(), "");
    // With no list file there is no track, so the decoder must not be told to open one.
    EXPECT_TRUE(CommandsMatching("input_open").empty());
    // A list that was never saved is an empty playlist, not an error.
    EXPECT_TRUE(dialogs->boxes.empty());
}

TEST_F(WindowLayout, SkinPicturesAreLoaded) {
    StartForm();
    // The bitmap is one pixel narrower than the control, which is 271 wide in kPlaces. The window
    // is 270 wide, so the extra column falls outside it.
    EXPECT_EQ(form->Image2->Picture().Bitmap().size(), QSize(270, 117));
    EXPECT_EQ(form->Image1->Picture().Bitmap().size(), QSize(270, 200));
    for (TImage* thumb : {form->Image3, form->Image4, form->Image5, form->Image43}) {
        ASSERT_EQ(thumb->Picture().Bitmap().size(), QSize(10, 16));
        // Both the flag and the key colour matter: with another key colour the thumb's background
        // would be drawn as a box.
        EXPECT_TRUE(thumb->Picture().Transparent());
        EXPECT_EQ(QColor(thumb->Picture().TransparentColor()), QColor(128, 128, 0));
    }
    // Image39 has to start out with the same bitmap that Image41 holds.
    EXPECT_EQ(form->Image39->Picture().Bitmap(), form->Image41->Picture().Bitmap());
    EXPECT_EQ(form->ImageList1.Count(), 18);
    EXPECT_FALSE(form->windowIcon().isNull());
}
