#pragma once
// The main window. Every handler of the program is a method of TForm1; the
// handlers are defined in the folder of the subsystem they belong to. State
// lives in the controls themselves (tags, captions, visibility).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "widgets/combo_box.h"
#include "widgets/dialogs.h"
#include "widgets/edit.h"
#include "widgets/file_dialogs.h"
#include "widgets/form.h"
#include "widgets/gauge.h"
#include "widgets/grad_button.h"
#include "widgets/image.h"
#include "widgets/image_list.h"
#include "widgets/label.h"
#include "widgets/led_meter.h"
#include "widgets/list_box.h"
#include "xavideo/media_player.h"
#include "widgets/menu.h"
#include "widgets/panel.h"
#include "widgets/screw_panel.h"
#include "widgets/scroll_bar.h"
#include "widgets/scrolling_label.h"
#include "widgets/secret_panel.h"
#include "widgets/timer.h"
#include "widgets/tray_icon.h"
#include "vu_meter/vumeter.h"
#include "file_locations/user_files.h"
#include "model/player_commands.h"
#include "model/listening.h"
#include "model/playlist.h"
#include "model/window_size.h"
#include "replay_gain/replay_gain_choice.h"

class JumpBox;
class KnownTracks;
class ListSaver;
class ShownRows;
class PlayerState;
struct SavedFile;
struct KeyWindow;
class TIniFile;
class TRxSlider;
class TSlider;
class TXaudioPlayer;
struct xa_property;

extern const QString AppTitle;     // "Corvanel v1.0"
extern const QString TitlePrefix;  // what the title line shows before a row's text
extern const QString ProgressMessages[8];

// Where the window finds its program folder and its decoder library. The
// real entry takes the executable's path and the default library name;
// tests point both elsewhere.
struct TForm1Setup {
    QByteArray ProgramFile;
    QString XaudioPath = "libxaudio.so";
    // Extra decoder start options for tests: a capture file and no device.
    QByteArray CapturePath;
    bool NoOutputDevice = false;
    // Where what is read of the tracks' files is kept; empty for the user's
    // cache folder.
    QByteArray TrackCacheDir;
    // Decides whether the settings and the list stay beside the program.
    TFolderCheck ProgramDirWritable = FolderIsWritable;
};

// The program folder of a program file: the file name and the separator
// before it cut off, then exactly one "/" at the end.
QByteArray GetProgramDir(const QByteArray& programFile);

// The window carries out the player's commands by running the handlers
// their buttons, keys and rows run.
class TForm1 : public TForm, public PlayerCommands {
public:
    explicit TForm1(const TForm1Setup& setup);
    ~TForm1() override;

    // What the player does, told by the decoder's notifications before
    // their handlers here run.
    PlayerState* State;

    // The player's commands.
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Next() override;
    void Previous() override;
    void PlayRow(int row) override;
    void SeekTo(int64_t ms) override;
    void SeekBy(int64_t ms) override;
    void SetVolume(int percent) override;
    void OpenStream(const QByteArray& address) override;
    Appended Append(const std::vector<QByteArray>& names) override;
    Appended AppendAndPlay(const std::vector<QByteArray>& names) override;
    // Shows the window where it was, also from the tray, raises it and asks
    // for the keyboard focus.
    void ComeToFront();
    void SetContinuousPlay(bool on) override;
    void ToggleShuffle() override;
    void StepRepeat() override;
    void OpenJumpBox() override;
    void ToggleDoubleSize() override;

    // Own fields.
    bool SliderDragging = false;
    // The memory load Label4 shows; -1 while it still shows its design text.
    int ShownMemoryLoad = -1;
    TSlider* SeekSlider = nullptr;
    TSlider* VolumeSlider = nullptr;
    TImage* EqGraphBuffer = nullptr;

    // The tracks behind the playlist box, one per row, and the current one.
    Playlist TrackPaths;
    // Shuffle and repeat, which the play order of TrackPaths follows.
    Listening ListeningChoice;
    // The window as designed or at double size.
    WindowSize WindowSizeChoice;
    // What the tracks' files say (tags, lengths, pictures), read without
    // playing them: the program's one reader of them.
    KnownTracks* FileTags = nullptr;

    // Visible controls on the window, bottom to top.
    TImage* Image2;
    TImage* Image1;
    TLEDMeter* PeakRight;
    TLEDMeter* PeakLeft;
    TPanel* Panel18;
    TStaticText* TimecodeText;
    TImage* Image32;
    TLabel* Label1;
    TLabel* StreamParametersText;
    TImage* Image16;
    TImage* Image13;
    TxLabel* SongName;
    TPanel* Panel1;
    TLabel* Label13;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label17;
    TLabel* Label6;
    TImage* Image39;
    TLabel* Label4;
    TLabel* Label20;
    TGauge* Gauge2;
    TGradBtn* GradBtn5;
    TGradBtn* GradBtn1;
    TGradBtn* GradBtn2;
    TGradBtn* GradBtn3;
    TGradBtn* GradBtn4;
    TGradBtn* Files;
    TLabel* Label9;
    TLabel* Label8;
    TLabel* DurationText;
    TListBox* ListBox2;
    TPanel* Panel2;
    TScrewPanel* ScrewPanel1;
    TImage* ImageBack;
    TImage* PaintEqGraph;
    TImage* Image25;
    TImage* Image26;
    TImage* Image27;
    TImage* Image30;
    TRxSlider* RxSlider1;
    TRxSlider* RxSlider2;
    TRxSlider* RxSlider3;
    TRxSlider* RxSlider4;
    TRxSlider* RxSlider5;
    TRxSlider* RxSlider6;
    TRxSlider* RxSlider7;
    TRxSlider* RxSlider8;
    TScrewPanel* ScrewPanel2;
    TImage* Image11;
    TImage* Image12;
    TRxSlider* BalanceTrackBar;
    TLabel* Label7;
    TRxSlider* PcmTrackBar;
    TImage* Image8;
    TListBox* ListBox1;
    TTextListBox* TextListBox1;
    TSecretPanel* SecretPanel1;
    TPanel* Panel3;
    TEdit* Edit1;
    TGradBtn* Clear;
    TGradBtn* Del;
    TGradBtn* Load;
    TGradBtn* Save;

    // Controls outside the client area.
    TComboBox* ComboBox1;
    TRxSlider* RxSlider9;
    TScrollBar* MasterTrackBar;

    // Stock pictures: spare looks copied onto visible pictures.
    TImage* Image3;
    TImage* Image4;
    TImage* Image5;
    TImage* Image6;
    TImage* Image43;
    TImage* Image42;
    TImage* Image7;
    TImage* Image9;
    TImage* Image10;
    TImage* Image14;
    TImage* Image15;
    TImage* Image17;
    TImage* Image18;
    TImage* Image19;
    TImage* Image20;
    TImage* Image21;
    TImage* Image22;
    TImage* Image23;
    TImage* Image24;
    TImage* Image28;
    TImage* Image29;
    TImage* Image33;
    TImage* Image34;
    TImage* Image35;
    TImage* Image36;
    TImage* Image37;
    TImage* Image38;
    TImage* Image40;
    TImage* Image41;

    // Components without a place.
    TXaudioPlayer* XaudioPlayer;
    TMediaPlayer* MediaPlayer1;
    TTimer* PeakTimer;
    TRxTrayIcon* RxTrayIcon1;
    TImageList ImageList1;
    TPopupMenu* RxPopupMenu4;
    TPopupMenu* RxPopupMenu2;
    TPopupMenu* RxPopupMenu1;
    TOpenDialog* OpenDialog;

    // Menus. The tray menu RxPopupMenu4, its "Open Files" submenu, and the
    // "Opt" menu RxPopupMenu2.
    TMenuItem* Corvanelv151;
    TMenuItem* Restore1;
    TMenuItem* Minimized1;
    TMenuItem* OpenFiles1;
    TMenuItem* OpenFiles2;
    TMenuItem* OpenUrl1;
    TMenuItem* OpenOpenDir1;
    TMenuItem* Play1;
    TMenuItem* Pause1;
    TMenuItem* Stop1;
    TMenuItem* Next1;
    TMenuItem* Previous1;
    TMenuItem* MasterVolume1;
    TMenuItem* Controlpanel;
    TMenuItem* Mute;
    TMenuItem* Exit1;
    TMenuItem* Minimizar1;
    TMenuItem* Exit2;
    TMenuItem* Author1;

    // Lifecycle.
    void FormCreate();
    void FormClose(TObject* Sender);
    void FormDestroy();
    QByteArray GetProgramDir() const;
    // Where the settings file and the list file are read and written.
    const TUserFiles& UserFiles() const { return userFiles_; }

    // Transport and player state.
    void GradBtn1Click(TObject* Sender);
    void GradBtn2Click(TObject* Sender);
    void GradBtn3Click(TObject* Sender);
    void XaudioPlayerNotifyInputState(TObject* Sender, int State);
    void XaudioPlayerNotifyPlayerState(TObject* Sender, int State);
    void XaudioPlayerNotifyOutputError(TObject* Sender, const QString& Message);
    void XaudioPlayerNotifyNextInput(TObject* Sender, int State);

    // Position, time and seeking.
    void XaudioPlayerNotifyInputPosition(TObject* Sender, uint32_t Offset, uint32_t Range);
    void XaudioPlayerNotifyInputTimecode(TObject* Sender, uint8_t Hours, uint8_t Minutes, uint8_t Seconds,
                                         uint8_t Fractions);
    void XaudioPlayerNotifyStreamDuration(TObject* Sender, uint32_t Duration);
    void SliderChange(TObject* Sender);
    void SliderMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SliderMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // Stream information and buffering.
    void XaudioPlayerNotifyStreamParameters(TObject* Sender, uint32_t Frequency, int16_t Bitrate, uint8_t NbChannels);
    void XaudioPlayerNotifyStreamProperties(TObject* Sender, uint32_t NbProperties, const xa_property* Properties);
    void XaudioPlayerNotifyProgress(TObject* Sender, uint8_t Source, uint8_t Code, int16_t Value, const QString& Msg);
    void XaudioPlayerNotifyConnection(TObject* Sender, int State, const QString& Reason);
    void AddStationReason(const QString& line);
    // A station's sound ran out (underflow) or came back (recovered).
    void FollowStationSound(uint8_t Code);
    // The open (the component's count of opens) during which an input
    // reported "Connecting...", and whether the input that opened last had:
    // a stream that connects shows its buffering until its buffer is full,
    // any other input its parameters at once. Counting the opens keeps a
    // station whose open a file's overtook from passing its "Connecting..."
    // on to the file.
    std::optional<uint64_t> ConnectingOpen;
    bool OpenedInputConnected = false;

    // Track list and navigation.
    void PlayTrackAt(int Index);
    void GradBtn4Click(TObject* Sender);
    void GradBtn5Click(TObject* Sender);
    void ListBox2DblClick(TObject* Sender);
    // The title line names the current track.
    void SetTitleFromCurrentTrack();
    void LoadTrackList();
    void SaveTrackList();
    // Writes the list file soon after each change of the playlist too.
    void SaveTrackListOnChange();
    // The list file and the titles file beside it, as they are to be now.
    std::vector<SavedFile> SavedListFiles() const;

    // Adding files and the action row.
    void FilesClick(TObject* Sender);
    void OpenClick(TObject* Sender);
    // Appends the accepted audio names (folders opened up) as Append does,
    // without telling anything; returns how many were left out.
    int AddAudioFiles(const QList<QByteArray>& Names);
    // Says in the status line how many names were left out, if any.
    void ShowSkippedNames(int Skipped);
    void ClearClick(TObject* Sender);
    void DelClick(TObject* Sender);
    void LoadClick(TObject* Sender);
    void SaveClick(TObject* Sender);

    // Equalizer. The eight bands share one handler of each kind; `band` is
    // 0 for RxSlider1 up to 7 for RxSlider8.
    void UpdateEqualizer();
    void RxSlider1Changed(TObject* Sender);
    void RxSliderChange(int band);
    void RxSliderMouseMove(int band);
    void RxSliderMouseUp(int band);
    void PresetMouseDown(TImage* pressed);
    // preset: 0 "Default", 1 "Rock", 2 "Pop", 3 "Dance".
    void PresetClick(int preset);
    void PresetMouseUp();

    // Meters and memory load.
    void PeakTimerTimer(TObject* Sender);
    void PaceDrawingToPlayback(bool playing);
    void OpenPeakMeter();

    // Volume, balance and wave level.
    void VolumeChange(TObject* Sender);
    void VolumeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VolumeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PcmTrackBarChange(TObject* Sender);
    void BalanceTrackBarChange(TObject* Sender);
    void BalanceTrackBarMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void BalanceTrackBarMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void XaudioPlayerNotifyOutputVolume(TObject* Sender, uint8_t MasterLevel, uint8_t PcmLevel, uint8_t Balance);
    void XaudioPlayerNotifyOutputBalance(TObject* Sender, uint8_t Balance);
    void XaudioPlayerNotifyOutputPcmLevel(TObject* Sender, uint8_t PcmLevel);
    void XaudioPlayerNotifyOutputMasterLevel(TObject* Sender, uint8_t MasterLevel);
    void Image11Click(TObject* Sender);
    void Image12Click(TObject* Sender);
    void Image11MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image12MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image11MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image12MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image11MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image12MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    QString VolumeText() const;
    QString BalanceText() const;
    // Set while a decoder report moves the sliders: their change handlers
    // then show the level but do not send it back.
    bool ApplyingLevelReport = false;

    // Mute and system tools.
    void Image8MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image8Click(TObject* Sender);
    void MuteClick(TObject* Sender);
    void MasterVolume1Click(TObject* Sender);
    void ControlpanelClick(TObject* Sender);
    void OpenControlPanelApplet();

    // Views.
    void Label13Click(TObject* Sender);
    void Label2Click(TObject* Sender);
    void Label3Click(TObject* Sender);
    void Label6Click(TObject* Sender);
    void Label17Click(TObject* Sender);
    void Image39Click(TObject* Sender);

    // Window frame and tray. A left press on the window's own surface
    // (FormHitTest) moves the window; FormDragMove and FormDragEnd follow
    // the mouse where no window manager takes the move over.
    void FormHitTest(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormDragMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormDragEnd(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMoved(TObject* Sender);
    void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
    // Where a key the window sees goes: what the focused control does with
    // keys itself.
    KeyWindow KeyTarget() const;
    void Image13MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image16MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Panel18MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ScrewPanel2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FilesMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Minimizar1Click(TObject* Sender);
    void Restore1Click(TObject* Sender);
    void Exit2Click(TObject* Sender);
    void RxTrayIcon1Click(TObject* Sender);
    void RxPopupMenu4GetImageIndex(TObject* Sender, TMenuItem* Item, int& ImageIndex);
    void RxPopupMenu4DrawMargin(TObject* Sender, QPainter& Canvas, const QRect& Rect);
    void Author1Click(TObject* Sender);
    void SecretPanel1DblClick(TObject* Sender);
    void CreateTrayMenu();
    void CreateOptMenu();
    // Shuffle, repeat and the jump box, on the "Opt" menu.
    void AddListeningItems();
    void ShowListeningChoices();
    // Whether the end of a track leads on to a track: continuous play, or
    // one track repeating.
    bool TrackEndLeadsOn() const;
    void ReadListeningSettings(const TIniFile& ini);
    void WriteListeningSettings(TIniFile& ini) const;
    TMenuItem* Shuffle1 = nullptr;
    TMenuItem* RepeatOff1 = nullptr;
    TMenuItem* RepeatList1 = nullptr;
    TMenuItem* RepeatTrack1 = nullptr;
    TMenuItem* JumpToTrack1 = nullptr;
    JumpBox* JumpBox1 = nullptr;
    // Resuming at start where the last run left off, on the "Opt" menu.
    void AddResumeItem();
    void ReadResumeSettings(const TIniFile& ini);
    void WriteResumeSettings(TIniFile& ini) const;
    // With the choice on and the kept track still in its row, opens it to
    // go on where it was; false for the usual start.
    bool ResumeWhereLeft();
    TMenuItem* ResumeAtStart1 = nullptr;
    // The rows, the title line and the tray hint named from the files'
    // tags, on the "Opt" menu; off, they are named as the list names them.
    void AddTrackDisplayItem();
    void ReadTrackDisplaySettings(const TIniFile& ini);
    void WriteTrackDisplaySettings(TIniFile& ini) const;
    void ShowTagsInRows(bool on);
    // The title line (while it names the current track) and the tray hint,
    // as tracks are named now.
    void ShowTrackNames();
    TMenuItem* ArtistTitle1 = nullptr;
    // What ListBox2 shows of TrackPaths.
    ShownRows* RowsShown = nullptr;
    // Double size, on the "Opt" menu.
    void AddDoubleSizeItem();
    void ShowWindowSize();
    void ReadWindowSizeSettings(const TIniFile& ini);
    void WriteWindowSizeSettings(TIniFile& ini) const;
    TMenuItem* DoubleSize1 = nullptr;
    // Centred on the primary screen, a quarter of the room left above it.
    void PlaceAtStart();
    void FillCredits();
    // A move by hand: whether one runs, and where the window's top-left
    // corner lies from the mouse.
    bool FrameDragging = false;
    QPoint FrameDragOffset;

    // Internet radio.
    void ListBox1Click(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void UrlClick(TObject* Sender);
    void TextListBox1Click(TObject* Sender);
    void ShowStreamInformation();

    // Video.
    void OpenVideo1Click(TObject* Sender);

    // The settings file.
    void ReadSettings();
    void WriteSettings();

    // ReplayGain, in the "Opt" menu.
    void CreateReplayGainMenu();
    void ReadReplayGainSetting();
    void ChooseReplayGain(const ReplayGainChoice& choice);
    void ShowReplayGainSetting();
    void ApplyReplayGainSetting();
    TMenuItem* ReplayGain1 = nullptr;
    // The charset tag texts that are not UTF-8 are read in, on the "Opt"
    // menu and kept in Corvanel.ini.
    void CreateTagCharsetMenu();
    void ReadTagCharsetSetting();
    void ChooseTagCharset(const QByteArray& name);
    TMenuItem* TagCharset1 = nullptr;
    TMenuItem* ReplayGainPreamp1 = nullptr;
    TMenuItem* ReplayGainUntagged1 = nullptr;
    ReplayGainChoice ReplayGainSetting;
    // What the decoder was last told, its mode as XA_REPLAY_GAIN_*.
    std::optional<ReplayGainChoice> ReplayGainSent;

    TVumeter* Vumeter1;

private:
    void CreateControls();
    // Gives each control its designer name as its object name.
    void NameControls();
    void CreateLevelSliders();
    void LoadSkin();
    void BindEvents();
    void BindEqualizerEvents();
    void BindSoundEvents();
    void BindVideoEvents();
    void BindFrameEvents();
    bool VideoViewShowing() const;
    void SetTransportColors(bool active);
    void SetViewLabels(TLabel* lit);

    TForm1Setup setup_;
    TUserFiles userFiles_;
    // The list file was read at start (or did not exist yet).
    bool listFileRead_ = false;
    bool readingList_ = false;
    // Append's steps before the playing: the first row appended, -1 if none.
    int TakeIn(const std::vector<QByteArray>& names, std::vector<QByteArray>* lines);
    ListSaver* listSaver_ = nullptr;
    // The close wrote the list (or reported why not); the tear-down then
    // leaves it alone.
    bool listSavedAtClose_ = false;
    // The open (the component's count) of the playlist track whose answer
    // the decoder owes, and how many tracks in a row failed to open:
    // continuous play passes over such tracks, but goes round a list of them
    // only once. A newer open overtakes the track's, which then has no answer.
    std::optional<uint64_t> trackOpen_;
    int failedTrackOpens_ = 0;
};

extern TForm1* Form1;
