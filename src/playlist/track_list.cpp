// The playlist's tracks and moving between them.
#include <algorithm>

#include "app/unit1.h"
#include "name_intake/refused_names.h"
#include "playlist/list_file.h"
#include "playlist/row_text.h"
#include "xaudio/xaudio_player.h"

void TForm1::AppendTrackRows(int first) {
    QStringList rows;
    rows.reserve(TrackPaths.Count() - first);
    for (int i = first; i < TrackPaths.Count(); ++i)
        rows << RowText(ListBox2->Count() + 1 + (i - first), TrackPaths[i]);
    ListBox2->Items().AddMany(rows);
}

void TForm1::PlayTrackAt(int Index) {
    const int n = TrackPaths.Count();
    // Nothing to open in an empty playlist.
    if (n == 0) return;
    if (Index > n - 1) Index = 0;
    if (Index < 0) Index = n - 1;
    ListBox2->SetItemIndex(Index);
    XaudioPlayer->InputOpen(TrackPaths[Index]);
    trackOpen_ = XaudioPlayer->InputOpens();
}

void TForm1::SetTitleFromSelectedRow() {
    const int i = ListBox2->ItemIndex();
    if (i >= 0) SongName->SetCaption(TitlePrefix + ListBox2->Items().Text(i));
}

void TForm1::GradBtn4Click(TObject*) {
    PlayTrackAt(ListBox2->ItemIndex() + 1);
    SetTitleFromSelectedRow();
}

void TForm1::GradBtn5Click(TObject*) {
    PlayTrackAt(ListBox2->ItemIndex() - 1);
    SetTitleFromSelectedRow();
}

void TForm1::ListBox2DblClick(TObject*) {
    if (ListBox2->ItemIndex() < 0) return;
    SetTitleFromSelectedRow();
    PlayTrackAt(ListBox2->ItemIndex());
}

void TForm1::LoadTrackList() {
    const QByteArray& path = UserFiles().List;
    // Before the first exit there is no list yet: that is an empty playlist,
    // not an error.
    if (!ListFileExists(path)) {
        listFileRead_ = true;
        return;
    }
    std::vector<QByteArray> rows = ReadListFile(path);
    // The list holds whatever it was given before names were checked; a
    // row no path can be is dropped, and it is said.
    const auto kept = std::remove_if(rows.begin(), rows.end(), IsBeyondPathLimit);
    const std::vector<TRefusal> dropped(size_t(rows.end() - kept), TRefusal::Unnamable);
    rows.erase(kept, rows.end());
    TrackPaths.Assign(std::move(rows));
    listFileRead_ = true;
    Label9->SetCaption(RefusedNamesText(dropped));
    AppendTrackRows(0);
}

void TForm1::SaveTrackList() {
    // A list that could not be read at start is not replaced by the empty
    // playlist that start-up was left with: nothing the user chose is lost.
    if (!listFileRead_ && TrackPaths.Count() == 0) return;
    MakeFolderFor(UserFiles().List);
    WriteListFile(UserFiles().List, TrackPaths.Paths());
}
