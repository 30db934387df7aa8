// The window's controls with their design places, looks and texts. The
// creation order is the stacking order: what is made later lies on top.
#include "app/unit1.h"
#include "track_display/shown_rows.h"
#include "model/time_text.h"
#include "radio/radio_stations.h"

namespace {

// The size is given as Height, not as points. Style is a set of bits such as fsBold, and leaving
// it out gives a plain font.
TFont MakeFont(const QString& name, int height, TColor color, unsigned style = 0) {
    TFont f;
    f.Name = name;
    f.Height = height;
    f.Color = color;
    f.Style = style;
    return f;
}

// Design places of the panels that start-up or a view command moves into
// the display area; they lie beyond the visible client area.
constexpr int kOffClientX = 300;

}  // namespace

// AppTitle is also the window's caption, the application title set in main, and the first text of
// StreamParametersText.
const QString AppTitle = "Corvanel v1.0";
const QString TitlePrefix = "Corvanel v1.0 (Vezodidi) - ";

// Called once by the constructor. TrackPaths and FileTags must exist before it, since the playlist
// rows are built over them. GiveAccessibleNames, BindEvents and FormCreate come after it because
// they work on the controls made here.
void TForm1::CreateControls() {
    SetFont(MakeFont("MS Sans Serif", 11, clTeal));

    // The parent decides what the place is measured from: left 2 in ScrewPanel2 counts from that
    // panel's edge, not from the window's.
    auto image = [](QWidget* parent, int l, int t, int w, int h) {
        auto* i = new TImage(parent);
        i->SetBounds(l, t, w, h);
        return i;
    };
    // Only the corner is given; width and height follow from the caption and font through
    // auto-size.
    auto label = [](QWidget* parent, int l, int t, const QString& caption, const TFont& font) {
        auto* lb = new TLabel(parent);
        lb->MoveTo(l, t);
        lb->SetFont(font);
        lb->SetTransparent(true);
        lb->SetCaption(caption);
        lb->SetAutoSize(true);
        return lb;
    };
    // These buttons sit directly on the window, so their places are window coordinates, and all
    // share the height of 17.
    auto gradButton = [this](int l, int t, int w, const QString& caption, const QString& hint) {
        auto* b = new TGradBtn(this);
        b->SetBounds(l, t, w, 17);
        b->SetCaption(caption);
        b->SetHint(hint);
        b->SetShowHint(true);
        b->SetCursor(TCursor::crHandPoint);
        b->SetGradient(clSilver, clGray);
        b->SetHighlightColor(clSilver);
        b->SetShadowColor(clSilver);
        b->SetFont(MakeFont("MS Sans Serif", 11, clSilver));
        return b;
    };

    // The two backgrounds meet at y 117 and cover 271 by 318, one pixel more each way than the 270
    // by 317 client area FormCreate fixes. Made first, they lie beneath everything else.
    Image2 = image(this, 0, 0, 271, 117);
    Image1 = image(this, 0, 117, 271, 201);

    // The two meters mirror each other around a gap of two pixels: the first ends at 60 + 73 =
    // 133, the second starts at 135.
    PeakRight = new TLEDMeter(this);
    PeakRight->SetBounds(60, 10, 73, 3);
    PeakRight->SetDirection(TMeterDirection::mdLeft);
    PeakLeft = new TLEDMeter(this);
    PeakLeft->SetBounds(135, 10, 73, 3);
    PeakLeft->SetDirection(TMeterDirection::mdRight);
    // A range of 100 over 10 lights gives 10 units to each, so the thresholds 55 and 85 fall in
    // the middle of the sixth and ninth steps.
    for (TLEDMeter* m : {PeakRight, PeakLeft}) {
        m->SetLEDCount(10);
        m->SetRange(0, 100);
        m->SetThresholds(55, 85);
    }

    // Children are placed relative to this panel. The time text at (2, -2) therefore starts at
    // (14, 15) in the window, and its top two pixels are cut off by the panel's edge.
    Panel18 = new TPanel(this);
    Panel18->SetBounds(12, 17, 246, 16);
    Panel18->SetColor(clSkinBlue);
    Panel18->SetBevelOuter(TBevel::bvNone);
    TimecodeText = new TStaticText(Panel18);
    TimecodeText->SetBounds(2, -2, 63, 16);
    TimecodeText->SetAlignment(TAlignment::taCenter);
    TimecodeText->SetFont(MakeFont("Microsoft Sans Serif", 15, clSilver, fsBold));
    TimecodeText->SetTransparent(true);
    TimecodeText->SetCaption("00:00:00");
    Image32 = image(Panel18, 67, 4, 8, 7);
    // Shares its place with StreamParametersText, made next and so lying above it. It starts
    // hidden, which leaves that spot to the stream text.
    Label1 = new TLabel(Panel18);
    Label1->SetBounds(76, 0, 137, 14);
    Label1->SetAlignment(TAlignment::taCenter);
    Label1->SetColor(clSkinBlue);
    Label1->SetFontColor(clTeal);
    Label1->SetVisible(false);
    StreamParametersText = new TLabel(Panel18);
    StreamParametersText->SetBounds(76, 0, 137, 15);
    StreamParametersText->SetAlignment(TAlignment::taCenter);
    StreamParametersText->SetColor(clSkinBlue);
    StreamParametersText->SetFontColor(clSilver);
    StreamParametersText->SetShowHint(true);
    StreamParametersText->SetCaption(AppTitle);
    Image16 = image(Panel18, 219, 5, 8, 7);
    Image16->SetHint("Minimizar");
    Image13 = image(Panel18, 234, 5, 8, 7);
    Image13->SetHint("Close");
    for (TImage* i : {Image16, Image13}) {
        i->SetShowHint(true);
        i->SetCursor(TCursor::crHandPoint);
    }

    SongName = new TxLabel(this);
    SongName->SetBounds(12, 34, 246, 13);
    SongName->SetFontColor(clSilver);
    SongName->SetCaption("Corvanel Player v1.0 - free skinned audio player for MP3, WAV and internet radio");

    Panel1 = new TPanel(this);
    Panel1->SetBounds(12, 48, 246, 13);
    Panel1->SetColor(clSkinBlue);
    Panel1->SetBevelOuter(TBevel::bvNone);
    const TFont rowFont = MakeFont("Arial", 9, clTeal);
    Label13 = label(Panel1, 3, 1, "Opt", rowFont);
    Label13->SetHint("Options");
    // The menus drop below it by its designed height.
    Label13->SetAutoSize(false);
    // With auto-size off, the height stays 12 whatever the caption and font would measure.
    Label13->SetHeight(12);
    Label2 = label(Panel1, 25, 1, "Ctl", rowFont);
    Label2->SetHint("Control");
    Label3 = label(Panel1, 44, 1, "Radio", rowFont);
    Label17 = label(Panel1, 74, 1, "Video", rowFont);
    Label6 = label(Panel1, 104, 1, "Pls", rowFont);
    Label6->SetHint("Playlist");
    for (TLabel* l : {Label13, Label2, Label3, Label17, Label6}) {
        l->SetCursor(TCursor::crHandPoint);
        l->SetShowHint(true);
    }
    Image39 = image(Panel1, 123, 2, 19, 10);
    Image39->SetCursor(TCursor::crHandPoint);
    Label4 = label(Panel1, 153, 0, "mu", MakeFont("MS Sans Serif", 10, clTeal));
    Label4->SetHint("Memory user");
    Label4->SetShowHint(true);
    // The caption is a placeholder: FormCreate replaces it with VolumeText() once the saved level
    // has been read.
    Label20 = new TLabel(Panel1);
    Label20->MoveTo(226, 0);
    Label20->SetTransparent(true);
    Label20->SetFont(MakeFont("Microsoft Sans Serif", 9, clLime));
    Label20->SetAlignment(TAlignment::taRightJustify);
    Label20->SetCaption("00%");
    Label20->SetAutoSize(true);
    Label20->SetHint("Volume level");
    Label20->SetShowHint(true);

    // A line one pixel high that shows the volume; FormCreate sets its progress from the volume
    // slider's position.
    Gauge2 = new TGauge(this);
    Gauge2->SetBounds(12, 64, 246, 1);
    Gauge2->SetForeColor(clLime);
    Gauge2->SetBackColor(clGreen);

    // The numbers in the names don't follow the places. Each button starts one pixel after the
    // last one ends (11 + 25 = 36, next at 37), and Files ends at 171, short of the volume slider
    // that FormCreate puts at 180.
    GradBtn5 = gradButton(11, 93, 25, "<<", "Prev");
    GradBtn1 = gradButton(37, 93, 25, ">", "Play");
    GradBtn2 = gradButton(63, 93, 25, "| |", "Pause");
    GradBtn3 = gradButton(89, 93, 25, "#", "Stop");
    GradBtn4 = gradButton(115, 93, 25, ">>", "Next");
    Files = gradButton(141, 93, 30, "Files", "Open Files");

    // The three status labels join without gaps: 12 + 151 = 163, 163 + 51 = 214, and 214 + 44 =
    // 258, the right edge of the 246-pixel column. Widening one means moving its neighbours.
    const TFont statusFont = MakeFont("MS Sans Serif", 11, clGray);
    Label9 = new TLabel(this);
    Label9->SetBounds(12, 267, 151, 14);
    Label8 = new TLabel(this);
    Label8->SetBounds(163, 267, 51, 14);
    Label8->SetCaption("00/00");
    DurationText = new TLabel(this);
    DurationText->SetBounds(214, 267, 44, 14);
    DurationText->SetAlignment(TAlignment::taRightJustify);
    DurationText->SetCaption(kNoLengthText);
    for (TLabel* l : {Label9, Label8, DurationText}) {
        l->SetFont(statusFont);
        l->SetColor(clWhite);
    }

    // FormCreate moves this field to x 12, where it has exactly the place of the three status
    // labels. Being made after them, it covers them while visible.
    Edit1 = new TEdit(this);
    Edit1->SetBounds(kOffClientX, 267, 246, 14);
    Edit1->SetBorderless(true);
    Edit1->SetColor(clSkinBlue);
    Edit1->SetFontColor(clSilver);
    Edit1->SetVisible(false);
    // Filled before BindEvents attaches OnChange, so the example text doesn't run Edit1Change.
    Edit1->SetText("Example:" + ExampleAddress() + " ");
    Edit1->SetHint("Enter here the url of radio. example:" + ExampleAddress());
    Edit1->SetShowHint(true);

    // The list box shows a model over TrackPaths instead of holding rows of its own, so tracks are
    // changed in TrackPaths. FileTags is dereferenced here and must already have been created.
    ListBox2 = new TListBox(this);
    RowsShown = new ShownRows(TrackPaths, *FileTags, this);
    ListBox2->ShowModel(RowsShown);
    ListBox2->SetRightTextRole(ShownRows::LengthRole);
    ListBox2->SetBounds(kOffClientX, 132, 246, 132);
    ListBox2->SetColor(clWhite);
    ListBox2->SetFontColor(clGray);
    ListBox2->SetCursor(TCursor::crHandPoint);
    // At 13 pixels a row, the height of 132 has room for ten whole rows, with two pixels left
    // over.
    ListBox2->SetItemHeight(13);
    ListBox2->SetVisible(false);

    // The height of 149 takes in the list area and the status row: 132 + 149 = 281, the same
    // bottom edge as 267 + 14. The two screw panels inside leave one black pixel around and
    // between them (1 + 168 = 169, next at 170).
    Panel2 = new TPanel(this);
    Panel2->SetBounds(kOffClientX, 132, 246, 149);
    Panel2->SetColor(clBlack);
    Panel2->SetBevelOuter(TBevel::bvNone);
    Panel2->SetVisible(false);
    ScrewPanel1 = new TScrewPanel(Panel2);
    ScrewPanel1->SetBounds(1, 1, 168, 147);
    ImageBack = image(ScrewPanel1, 7, 26, 150, 32);
    ImageBack->SetVisible(false);
    // Lies exactly over ImageBack. FormCreate takes the size of EqGraphBuffer from this control,
    // so a new size here carries over to the buffer.
    PaintEqGraph = image(ScrewPanel1, 7, 26, 150, 32);
    PaintEqGraph->SetStretch(true);
    PaintEqGraph->SetTransparent(true);
    // The four preset buttons stand 38 pixels apart, at 13, 51, 89 and 127.
    Image25 = image(ScrewPanel1, 13, 7, 25, 15);
    Image25->SetHint("Default");
    Image26 = image(ScrewPanel1, 51, 7, 25, 15);
    Image26->SetHint("Rock");
    Image27 = image(ScrewPanel1, 89, 7, 25, 15);
    Image27->SetHint("Pop");
    Image30 = image(ScrewPanel1, 127, 7, 25, 15);
    Image30->SetHint("Dance");
    for (TImage* i : {Image25, Image26, Image27, Image30}) {
        i->SetCursor(TCursor::crHandPoint);
        i->SetShowHint(true);
        // The preset's name lies over whatever look is copied onto the
        // button, so the chosen and the other looks need carry no name and
        // every button stays readable after a press. Clicks go through it.
        auto* name = new TLabel(i);
        name->SetBounds(1, 1, i->Width() - 2, 10);
        name->SetAlignment(TAlignment::taCenter);
        name->SetTransparent(true);
        name->SetFont(MakeFont("MS Sans Serif", 9, RGBColor(222, 226, 232)));
        // The hint doubles as the visible name, which is why the hints are set before this loop.
        // Changing a hint changes the button's text too.
        name->SetCaption(i->Hint());
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ScrewPanel2 = new TScrewPanel(Panel2);
    ScrewPanel2->SetBounds(170, 1, 75, 147);
    Image11 = image(ScrewPanel2, 2, 14, 12, 11);
    Image12 = image(ScrewPanel2, 61, 14, 12, 11);
    for (TImage* i : {Image11, Image12}) i->SetCursor(TCursor::crHandPoint);
    Label7 = new TLabel(ScrewPanel2);
    Label7->SetBounds(28, 42, 20, 13);
    Label7->SetAlignment(TAlignment::taCenter);
    Label7->SetTransparent(true);
    Label7->SetFontColor(clSilver);
    Label7->SetCaption("00%");
    Image8 = image(ScrewPanel2, 26, 126, 25, 15);
    Image8->SetHint("Mute");
    Image8->SetShowHint(true);
    Image8->SetCursor(TCursor::crHandPoint);
    Image8->SetTag(1);
    CreateLevelSliders();

    // Starts empty; FormCreate adds a row for each entry of RadioStations, and only then can
    // ReadSettings check the saved station index against the count.
    ListBox1 = new TListBox(this);
    ListBox1->SetBounds(kOffClientX, 132, 246, 132);
    ListBox1->SetColor(clSkinBlue);
    ListBox1->SetFontColor(clSilver);
    ListBox1->SetCursor(TCursor::crHandPoint);
    ListBox1->SetItemHeight(13);
    ListBox1->SetVisible(false);

    // Step 7 of FormCreate doesn't move this list or SecretPanel1 into the display area, unlike
    // the other panels parked at kOffClientX.
    TextListBox1 = new TTextListBox(this);
    TextListBox1->SetBounds(kOffClientX, 132, 247, 132);
    TextListBox1->SetColor(clWhite);
    TextListBox1->SetFontColor(clGray);
    TextListBox1->SetItemHeight(13);
    TextListBox1->SetVisible(false);

    SecretPanel1 = new TSecretPanel(this);
    SecretPanel1->SetBounds(kOffClientX, 132, 246, 149);
    SecretPanel1->SetColor(clBlack);
    SecretPanel1->SetBevelOuter(TBevel::bvNone);
    SecretPanel1->SetFont(MakeFont("MS Sans Serif", 11, clOlive));
    SecretPanel1->SetHint("Double click to leave of the author's panel");
    SecretPanel1->SetShowHint(true);
    SecretPanel1->SetVisible(false);

    // Place and size are only provisional: FormCreate moves the panel to (12, 132) and makes it
    // 246 by 149, the whole display area.
    Panel3 = new TPanel(this);
    Panel3->SetBounds(kOffClientX, 300, 185, 41);
    Panel3->SetColor(clBlack);
    Panel3->SetBevelOuter(TBevel::bvLowered);
    Panel3->SetCaption("Corvanel Video");
    Panel3->SetVisible(false);

    // The action row keeps one-pixel gaps: 120 + 33 = 153, next at 154, and so on up to 256. Load
    // is a pixel wider than the others.
    Clear = gradButton(120, 291, 33, "Clear", "Clear Playlist");
    Del = gradButton(154, 291, 33, "Del", "Remove Files");
    Load = gradButton(188, 291, 34, "Load", "Load Playlist");
    Save = gradButton(223, 291, 33, "Save", "Save Playlist");

    ComboBox1 = new TComboBox(this);
    ComboBox1->SetBounds(kOffClientX, 400, 60, 21);
    ComboBox1->SetVisible(false);
    // Never hidden here; it stays out of sight because y 503 lies below the client height of 317.
    MasterTrackBar = new TScrollBar(this);
    MasterTrackBar->SetBounds(0, 503, 121, 16);
    MasterTrackBar->SetRange(0, 100);

    // Makes hidden holders for pictures that other controls take over. Places are offsets from
    // (300, 500), so stock(12, 0, ...) lands at (312, 500).
    auto stock = [this](int l, int t, int w, int h) {
        TImage* i = new TImage(this);
        i->SetBounds(kOffClientX + l, 500 + t, w, h);
        i->SetVisible(false);
        return i;
    };
    // FormCreate uses the first three as the seek thumb's normal, highlighted and clicked looks.
    // Image43 is the volume thumb's normal look, and both sliders share Image4 for the highlight.
    Image3 = stock(0, 0, 10, 16);
    Image4 = stock(12, 0, 10, 16);
    Image5 = stock(24, 0, 10, 16);
    Image43 = stock(36, 0, 10, 16);
    // The tracks of the seek and volume sliders. FormCreate sizes each slider from its track's
    // picture, not from the bounds given here.
    Image6 = stock(0, 20, 246, 16);
    Image42 = stock(0, 40, 73, 16);
    // Its bitmap becomes the icon of each station row in ListBox1.
    Image7 = stock(80, 40, 15, 15);
    Image9 = stock(100, 40, 25, 15);
    Image10 = stock(130, 40, 25, 15);
    // From here on the sizes repeat those of the visible controls: 8 by 7 for the signs in
    // Panel18, 12 by 11 for Image11 and Image12, 25 by 15 for the preset and mute buttons, 19 by
    // 10 for Image39. A picture of the same size fits without scaling.
    Image14 = stock(0, 60, 8, 7);
    Image15 = stock(10, 60, 8, 7);
    Image17 = stock(20, 60, 8, 7);
    Image18 = stock(30, 60, 8, 7);
    Image19 = stock(40, 60, 12, 11);
    Image20 = stock(54, 60, 12, 11);
    Image21 = stock(68, 60, 12, 11);
    Image22 = stock(82, 60, 12, 11);
    Image23 = stock(96, 60, 12, 11);
    Image24 = stock(110, 60, 12, 11);
    Image28 = stock(130, 60, 25, 15);
    Image29 = stock(160, 60, 25, 15);
    Image33 = stock(0, 80, 8, 7);
    Image34 = stock(10, 80, 8, 7);
    Image35 = stock(20, 80, 8, 7);
    Image36 = stock(30, 80, 8, 7);
    Image37 = stock(40, 80, 8, 7);
    Image38 = stock(50, 80, 8, 7);
    // FormCreate gives this picture to Image39 when its saved tag is 1, that is, when continuous
    // play is on.
    Image40 = stock(60, 80, 19, 10);
    Image41 = stock(80, 80, 19, 10);

    // Comes last, when the controls above exist, and still ahead of FormCreate, which reads the
    // stock pictures to build the sliders.
    LoadSkin();
}
