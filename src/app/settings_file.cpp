// The settings file: read once at start, written once at close, all its
// keys in one replacement.
#include "app/unit1.h"
#include "controls/slider.h"
#include "widgets/ini_file.h"
#include "widgets/rx_slider.h"

namespace {
// The levels of a first start. The level law is cubic, so 1 and 1 would be
// digital silence: a new user would see "Playing" and hear nothing. The
// wave level stays at unity and the volume bar at 70 (about -9 dB), clearly
// heard and not at full scale.
constexpr int kFirstStartVolume = 70;
constexpr int kFirstStartWaveLevel = 100;
}  // namespace

void TForm1::ReadSettings() {
    const TIniFile ini(UserFiles().Settings);
    ListBox1->SetVisible(ini.ReadBool("Radio", "Playlist", false));
    Label3->SetFontColor(ini.ReadInteger("Radio", "Color", 0));
    const int station = ini.ReadInteger("Radio", "Items", 0);
    ListBox1->SetItemIndex(station >= 0 && station < ListBox1->Count() ? station : -1);
    Edit1->SetVisible(ini.ReadBool("Radio", "Edit", false));
    ListBox2->SetVisible(ini.ReadBool("Playlist", "Playlist", false));
    Label6->SetFontColor(ini.ReadInteger("Playlist", "Color", 0));
    Panel2->SetVisible(ini.ReadBool("Control", "Painel", false));
    Label2->SetFontColor(ini.ReadInteger("Control", "Color", 0));
    VolumeSlider->SetPosition(std::clamp(ini.ReadInteger("Control", "Vol", kFirstStartVolume), 0, 100));
    PcmTrackBar->SetValue(ini.ReadInteger("Control", "VolM", kFirstStartWaveLevel));
    Image39->SetTag(ini.ReadInteger("Equalizer", "Lide", 0));
    Image26->SetTag(ini.ReadInteger("Equalizer", "Rock", 0));
    ReadListeningSettings(ini);
    ReadResumeSettings(ini);
    ReadTrackDisplaySettings(ini);
    ReadWindowSizeSettings(ini);
}

void TForm1::WriteSettings() {
    MakeFolderFor(UserFiles().Settings);
    TMemIniFile ini(UserFiles().Settings);
    ini.WriteInteger("Equalizer", "lide", Image39->Tag());
    ini.WriteInteger("Equalizer", "Rock", Image26->Tag());
    ini.WriteBool("Playlist", "Playlist", ListBox2->Visible());
    ini.WriteInteger("Playlist", "Color", Label6->FontColor());
    ini.WriteBool("Radio", "Playlist", ListBox1->Visible());
    ini.WriteInteger("Radio", "Color", Label3->FontColor());
    ini.WriteInteger("Radio", "Items", ListBox1->ItemIndex());
    ini.WriteBool("Radio", "Edit", Edit1->Visible());
    ini.WriteBool("Control", "Painel", Panel2->Visible());
    ini.WriteInteger("Control", "Color", Label2->FontColor());
    ini.WriteInteger("Control", "Vol", VolumeSlider->Position());
    ini.WriteInteger("Control", "VolM", PcmTrackBar->Value());
    WriteListeningSettings(ini);
    WriteResumeSettings(ini);
    WriteTrackDisplaySettings(ini);
    WriteWindowSizeSettings(ini);
    ini.UpdateFile();
}
