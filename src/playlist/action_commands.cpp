// The action row: in the playlist view it clears, removes, loads and saves
// the playlist; elsewhere Clear switches the equalizer and Del resets it.
#include <QApplication>

#include "app/unit1.h"
#include "cue_rows/cue_rows.h"
#include "widgets/file_dialogs.h"
#include "widgets/rx_slider.h"
#include "name_intake/refused_names.h"
#include "playlist_formats/playlist_file.h"

void TForm1::ClearClick(TObject*) {
    if (ListBox2->Visible()) {
        TrackPaths.Clear();
        return;
    }
    if (Clear->Caption() == "off") {
        Clear->SetCaption("on");
        Clear->SetGradient(clLime, Clear->EndColor());
        Clear->SetHint("Enable\\Disable_Equalizer");
        Clear->SetTag(1);
    } else {
        Clear->SetCaption("off");
        Clear->SetGradient(clWhite, Clear->EndColor());
        Clear->SetTag(0);
    }
    UpdateEqualizer();
}

void TForm1::DelClick(TObject*) {
    if (Del->Caption() == "Reset") {
        for (TRxSlider* band : {RxSlider1, RxSlider2, RxSlider3, RxSlider4, RxSlider5, RxSlider6, RxSlider7, RxSlider8})
            band->SetValue(-100);
        for (TImage* preset : {Image25, Image26, Image27, Image30}) preset->AssignPicture(Image29->Picture());
        RxSlider1Changed(this);
        return;
    }
    const int i = ListBox2->ItemIndex();
    // Nothing is selected after a removal: a second click removes nothing.
    if (i < 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TrackPaths.Remove(i);
    QApplication::restoreOverrideCursor();
    ListBox2->SetItemIndex(-1);
}

void TForm1::LoadClick(TObject*) {
    OpenDialog->Filter =
        "All playlists|*.pls;*.m3u;*.m3u8;*.xspf|Playlist *.Pls|*.Pls|Playlist *.m3u|*.m3u;*.m3u8|"
        "Playlist *.xspf|*.xspf";
    if (!OpenDialog->Execute()) return;
    // Read first: a file that cannot be read, or is no list, leaves the
    // playlist as it was.
    PlaylistEntries list = ReadPlaylistFile(OpenDialog->Files().front());
    std::vector<RowExtras> extras = ExtrasWithTitles(list.titles);
    ExpandCueSheets(list.entries, extras);
    TrackPaths.Assign(list.entries, extras);
    AddCueParts(TrackPaths);
    ListBox2->SetItemIndex(0);
    Label6->SetFontColor(clLime);
    if (!list.skipped.empty()) Label9->SetCaption(RefusedNamesText(list.skipped));
}

void TForm1::SaveClick(TObject*) {
    if (ListBox2->Count() < 2) {
        DialogService().MessageBox("To save a playlist, you need a minimum of two songs.", AppTitle,
                                   TMsgDlgType::mtCustom, mbOK);
        return;
    }
    TSaveDialog dialog(this);
    dialog.FileName = "Corvanel.Pls";
    dialog.Filter = "All playlist(*.Pls)|*.Pls|M3U playlist(*.m3u)|*.m3u";
    dialog.DefaultExt = "*.Pls;*.M3u";
    dialog.OverwritePrompt = true;
    // Choosing moves the current folder; relative entries were opened from
    // the one before.
    const QByteArray openedFrom = CurrentDir();
    if (dialog.Execute()) WritePlaylistFile(dialog.FileName, TrackPaths.Paths(), openedFrom, TrackPaths.ListTitles());
}
