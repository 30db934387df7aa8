// Opening stations and typed addresses, and the stream information list.
#include "app/unit1.h"
#include "controls/slider.h"
#include "model/player_state.h"
#include "radio/radio_stations.h"
#include "radio/unit2.h"
#include "xaudio/xaudio_player.h"

void TForm1::ListBox1Click(TObject*) {
    const int i = ListBox1->ItemIndex();
    // The size is cast to int because a negative index compared with an unsigned size would turn
    // into a huge number.
    if (i >= 0 && i < int(RadioStations.size())) {
        XaudioPlayer->InputOpen(RadioStations[size_t(i)].Address.toUtf8());
        State->NameOpen(RadioStations[size_t(i)].Name);
    }
    StreamParametersText->Hide();
    Label1->Show();
    SeekSlider->SetPosition(200);
    // Checked again because a click on no valid row still switches the labels, but leaves the song
    // name alone.
    if (i >= 0 && i < int(RadioStations.size())) SongName->SetCaption(TitlePrefix + RadioStations[size_t(i)].Name);
}

void TForm1::ShowStreamInformation() {
    ListBox1->Hide();
    Panel2->Hide();
    TextListBox1->MoveTo(12, 132);
    TextListBox1->Show();
}

// Each change of the text is opened as it stands, half-typed addresses too; the list shown next is
// where the reason for a failure appears.
void TForm1::Edit1Change(TObject*) {
    XaudioPlayer->InputOpen(Edit1->Text().toUtf8());
    ShowStreamInformation();
}

void TForm1::UrlClick(TObject*) { UrlStream->ShowModal(); }

void TForm1::TextListBox1Click(TObject*) {
    const int station = ListBox1->ItemIndex();
    const int line = TextListBox1->ItemIndex();
    // The clicked line becomes the song name only while one of the station rows 0 to 10 is
    // selected.
    if (station >= 0 && station <= 10 && line >= 0) SongName->SetCaption(TextListBox1->Items().Text(line));
}
