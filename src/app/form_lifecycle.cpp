// Start-up, close and tear-down of the main window.
#include <QGuiApplication>
#include <QScreen>

#include "accessibility/accessible_names.h"
#include "app/unit1.h"
#include "cue_rows/cue_failures.h"
#include "controls/slider.h"
#include "file_drops/file_drops.h"
#include "widgets/error_report.h"
#include "model/player_state.h"
#include "widgets/rx_slider.h"
#include "radio/radio_stations.h"
#include "tag_cache/track_info_store.h"
#include "xaudio/xaudio_player.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(const TForm1Setup& setup)
    : TForm(nullptr),
      setup_(setup),
      userFiles_(LocateUserFiles(::GetProgramDir(setup.ProgramFile), setup.ProgramDirWritable)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    SetKeyPreview(true);
    SetCaption(AppTitle);

    State = new PlayerState(this);
    FileTags = new TrackInfoStore(
        setup.TrackCacheDir.isEmpty() ? TrackInfoStore::DefaultCacheDir() : setup.TrackCacheDir, this);
    XaudioPlayer = new TXaudioPlayer(this, State);
    XaudioPlayer->XaudioPath = setup.XaudioPath;
    XaudioPlayer->CapturePath = setup.CapturePath;
    if (setup.NoOutputDevice) XaudioPlayer->OutputMode = XA_OUTPUT_NONE;
    MediaPlayer1 = new TMediaPlayer(this);
    PeakTimer = new TTimer(this, true);  // the readout only draws
    Vumeter1 = new TVumeter(this, XaudioPlayer);
    RxTrayIcon1 = new TRxTrayIcon(this);
    RxPopupMenu4 = new TPopupMenu(this);
    RxPopupMenu2 = new TPopupMenu(this);
    RxPopupMenu1 = new TPopupMenu(this);
    OpenDialog = new TOpenDialog(this);
    OpenDialog->AllowMultiSelect = true;

    CreateControls();
    GiveAccessibleNames(*this);
    BindEvents();
    AddListeningItems();
    AddResumeItem();
    AddTrackDisplayItem();
    CreateReplayGainMenu();
    CreateTagCharsetMenu();
    AddDoubleSizeItem();
    AcceptFileDrops(*this, *this, *State);
    ShowCueFailuresInRows(TrackPaths, *State);
    SaveTrackListOnChange();
    OnClose = [this](TObject* sender) { FormClose(sender); };
    Guarded([this] { FormCreate(); });
    NameControls();
    // The list first: what the user chose weighs more than how the window looked.
    SetSaveBeforeFatalEnd({[this] { SaveTrackList(); }, [this] { WriteSettings(); }});
}

TForm1::~TForm1() {
    SetSaveBeforeFatalEnd({});
    Guarded([this] { FormDestroy(); });
    // The decoder goes first so that no notification reaches a control that
    // is being destroyed.
    delete XaudioPlayer;
    XaudioPlayer = nullptr;
    delete EqGraphBuffer;
}

void TForm1::FormCreate() {
    // 1. The decoder. A failure is reported; the rest of start-up still
    // builds the window, and every later command retries the start.
    Guarded([this] { XaudioPlayer->Init(); });

    // 2.
    TrackPaths.Clear();

    // 3.
    SeekSlider = new TSlider(this);
    SeekSlider->SetCursor(TCursor::crHandPoint);
    SeekSlider->SetThumbNormal(Image3->Picture());
    SeekSlider->SetThumbHighlighted(Image4->Picture());
    SeekSlider->SetThumbClicked(Image5->Picture());
    SeekSlider->SetTrack(Image6->Picture());
    SeekSlider->SetMinimum(0);
    SeekSlider->SetMaximum(400);
    SeekSlider->SetPosition(200);
    SeekSlider->SetBounds(12, 68, Image6->Picture().Width(), Image6->Picture().Height());
    SeekSlider->OnChange = [this](TObject* s) { SliderChange(s); };
    SeekSlider->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        SliderMouseDown(s, b, sh, x, y);
    };
    SeekSlider->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        SliderMouseUp(s, b, sh, x, y);
    };
    SeekSlider->show();
    SliderDragging = false;

    // 4.
    VolumeSlider = new TSlider(this);
    VolumeSlider->SetCursor(TCursor::crHandPoint);
    VolumeSlider->SetThumbNormal(Image43->Picture());
    VolumeSlider->SetThumbHighlighted(Image4->Picture());
    VolumeSlider->SetTrack(Image42->Picture());
    VolumeSlider->SetMinimum(0);
    VolumeSlider->SetMaximum(100);
    VolumeSlider->SetPosition(0);
    VolumeSlider->SetBounds(180, 93, Image42->Picture().Width(), Image42->Picture().Height());
    VolumeSlider->OnChange = [this](TObject* s) { VolumeChange(s); };
    VolumeSlider->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        VolumeMouseDown(s, b, sh, x, y);
    };
    VolumeSlider->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        VolumeMouseUp(s, b, sh, x, y);
    };
    VolumeSlider->SetHint("Master Volume");
    VolumeSlider->SetShowHint(true);
    VolumeSlider->show();
    SliderDragging = false;
    // The sliders lie under the display area's panels like the skin does.
    for (TSlider* s : {SeekSlider, VolumeSlider}) s->stackUnder(Label9);

    // 5. Never shown, so it has no parent.
    EqGraphBuffer = new TImage(nullptr);
    EqGraphBuffer->resize(PaintEqGraph->Width(), PaintEqGraph->Height());
    EqGraphBuffer->Picture().SetBitmap(QImage(PaintEqGraph->Width(), PaintEqGraph->Height(), QImage::Format_RGB32));

    // 6.
    SetClientHeight(317);
    SetClientWidth(270);
    setFixedSize(270, 317);

    // 7.
    ListBox1->MoveTo(12, 132);
    Edit1->MoveTo(12, 267);
    Panel2->MoveTo(12, 132);
    ListBox2->MoveTo(12, 132);
    Panel3->MoveTo(12, 132);
    Panel3->SetHeight(149);
    Panel3->SetWidth(246);

    // 8.
    PlaceAtStart();

    // 9.
    for (const TRadioStation& station : RadioStations) ListBox1->Items().Add(station.Name, Image7->Picture().Bitmap());

    // 10.
    ReadSettings();
    ReadReplayGainSetting();
    ReadTagCharsetSetting();

    // 11. The decoder starts with continuous play off.
    if (Image39->Tag() == 1) {
        Image39->AssignPicture(Image40->Picture());
        Guarded([this] { XaudioPlayer->SetContinuousPlay(true); });
    }

    // 12. The stored view comes back as choosing it shows it, action row
    // included: the playlist above the others, the station list above the
    // control panel, as they lie in the display area.
    if (ListBox2->Visible()) Label6Click(this);
    else if (ListBox1->Visible()) Label3Click(this);
    else if (Panel2->Visible()) Label2Click(this);

    // 13. The decoder's master level is its own and starts at full, unlike
    // a system mixer that keeps the user's level between runs: give it the
    // saved level, or its first report would move the bar away from it.
    Label20->SetCaption(VolumeText());
    Gauge2->SetProgress(VolumeSlider->Position());
    State->TakeVolume(VolumeSlider->Position());
    Guarded([this] { XaudioPlayer->SetOutputVolume(-1, -1, VolumeSlider->Position()); });

    // 14.
    LoadTrackList();

    // 15.
    if (ListBox2->Count() > 0) {
        ListBox2->SetItemIndex(0);
        // Rows the list lost on reading are the news.
        if (Label9->Caption().isEmpty()) Label9->SetCaption("Stream music loaded successfully");
        if (!ResumeWhereLeft()) PlayTrackAt(0);
    }
}

void TForm1::PlaceAtStart() {
    // Relative to the primary screen's full size, with the window's size on
    // the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect full = screen->geometry();
        move(full.x() + (full.width() - width()) / 2, full.y() + (full.height() - height()) / 4);
    }
}

// The list before the settings: a close cut short (a kill, a slow disk)
// keeps what the user chose rather than how the window looked.
void TForm1::FormClose(TObject*) {
    listSavedAtClose_ = true;
    Guarded([this] { SaveTrackList(); });
    WriteSettings();
}

void TForm1::FormDestroy() {
    if (!listSavedAtClose_) SaveTrackList();
}
