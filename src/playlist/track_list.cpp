// The playlist's tracks and moving between them.
#include "app/unit1.h"
#include "cue_rows/cue_rows.h"
#include "list_saving/list_saver.h"
#include "model/player_state.h"
#include "name_intake/long_lines.h"
#include "name_intake/refused_names.h"
#include "playlist/list_file.h"
#include "playlist_formats/list_titles_file.h"
#include "track_display/shown_rows.h"
#include "widgets/safe_file.h"
#include "xaudio/xaudio_player.h"

void TForm1::PlayTrackAt(int Index) {
    Index = WrapRow(Index, TrackPaths.Count());
    // Nothing to open in an empty playlist.
    if (Index < 0) return;
    TrackPaths.SetCurrent(Index);
    // The selection follows the current track wherever it was browsed to.
    ListBox2->SetItemIndex(Index);
    const RowExtras& extras = TrackPaths.Extras(Index);
    // A cue sheet's track is a part of its file; one whose sheet names no
    // file is opened by its row's name, which fails with the reason.
    if (extras.Cue && !extras.Cue->File.isEmpty())
        XaudioPlayer->InputOpenRange(extras.Cue->File, extras.Cue->Start, extras.Cue->End, kCuePartFramesPerSecond);
    else XaudioPlayer->InputOpen(TrackPaths.Path(Index));
    State->NameOpen(TrackPaths.Text(Index), extras.ListTitle, extras.Cue);
    trackOpen_ = XaudioPlayer->InputOpens();
}

void TForm1::SetTitleFromCurrentTrack() {
    const int i = TrackPaths.Current();
    if (i >= 0) SongName->SetCaption(TitlePrefix + RowsShown->Text(i));
}

void TForm1::GradBtn4Click(TObject*) {
    // Nothing follows the last track when the list does not repeat.
    const int next = TrackPaths.NextRow();
    if (next < 0) return;
    PlayTrackAt(next);
    SetTitleFromCurrentTrack();
}

void TForm1::GradBtn5Click(TObject*) {
    const int previous = TrackPaths.PreviousRow();
    if (previous < 0) return;
    PlayTrackAt(previous);
    SetTitleFromCurrentTrack();
}

void TForm1::ListBox2DblClick(TObject*) {
    if (ListBox2->ItemIndex() < 0) return;
    PlayTrackAt(ListBox2->ItemIndex());
    SetTitleFromCurrentTrack();
}

void TForm1::LoadTrackList() {
    const QByteArray& path = UserFiles().List;
    // Before the first exit there is no list yet: that is an empty playlist,
    // not an error.
    if (!ListFileExists(path)) {
        listFileRead_ = true;
        return;
    }
    QByteArray content = ReadListFileContent(path);
    // The list holds whatever it was given before names were checked; a
    // row no path can be is dropped, and it is said.
    const int dropped = DropLinesBeyondPathLimit(content);
    // Taking the file in changes nothing that needs writing.
    readingList_ = true;
    TrackPaths.AssignListFile(std::move(content));
    if (QByteArray titles; ReadWholeFile(ListTitlesFileBeside(path), titles)) TakeListTitles(TrackPaths, titles);
    AddCueParts(TrackPaths);
    readingList_ = false;
    listFileRead_ = true;
    Label9->SetCaption(RefusedNamesText(std::vector<TRefusal>(size_t(dropped), TRefusal::Unnamable)));
}

void TForm1::SaveTrackListOnChange() {
    listSaver_ = new ListSaver(
        [this] {
            MakeFolderFor(UserFiles().List);
            return SavedListFiles();
        },
        this);
    connect(&TrackPaths, &Playlist::Edited, listSaver_, [this] {
        // The same rule as at exit: a list that could not be read is not
        // replaced by an empty one.
        if (!readingList_ && (listFileRead_ || TrackPaths.Count() > 0)) listSaver_->Changed();
    });
}

void TForm1::SaveTrackList() {
    // The last of the background writes ends first, so that it cannot land
    // over this newer one.
    listSaver_->Stop();
    // A list that could not be read at start is not replaced by the empty
    // playlist that start-up was left with: nothing the user chose is lost.
    if (!listFileRead_ && TrackPaths.Count() == 0) return;
    MakeFolderFor(UserFiles().List);
    const std::vector<SavedFile> files = SavedListFiles();
    WriteListFileContent(files.front().path, files.front().content);
    // The titles are the rows' extras: a failure to keep them is no reason
    // to hold up the exit with a box.
    SaveFile(files.back());
}

std::vector<SavedFile> TForm1::SavedListFiles() const {
    // The list first: titles written over a list not yet written would
    // name rows of the list before; their paths keep them off such rows.
    return {{UserFiles().List, TrackPaths.ListFileContent()},
            {ListTitlesFileBeside(UserFiles().List), FormatListTitles(TrackPaths), true}};
}
