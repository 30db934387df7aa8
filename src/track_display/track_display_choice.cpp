// Naming tracks from their files' tags: the Opt menu's "Artist - Title from
// Tags" turns the playlist's rows into "N. Artist - Title" with the length at
// the right edge, the title line follows them and the tray hint adds what
// plays. Off (the default) everything is named as the list names it.
#include "app/unit1.h"
#include "model/known_tracks.h"
#include "model/player_state.h"
#include "track_display/shown_rows.h"
#include "widgets/ini_file.h"

namespace {
const QString kSection = QStringLiteral("Playlist");
const QString kKey = QStringLiteral("ArtistTitle");
// No value a key can hold: the key is not in the file.
const QString kAbsent = QStringLiteral("\n");
}  // namespace

void TForm1::AddTrackDisplayItem() {
    ArtistTitle1 = RxPopupMenu2->Add(new TMenuItem(this, "Artist - Title from Tags"));
    ArtistTitle1->OnClick = [this](TObject*) { ShowTagsInRows(!ArtistTitle1->Checked()); };
    connect(FileTags, &KnownTracks::Known, this, [this](const QByteArray& path) {
        const int current = TrackPaths.Current();
        if (ArtistTitle1->Checked() &&
            (path == State->Name() ||
             (current >= 0 && TrackPaths.PathView(current) == std::string_view(path.constData(), size_t(path.size())))))
            ShowTrackNames();
    });
    connect(State, &PlayerState::Changed, this, [this](PlayerState::Changes what) {
        if (what & PlayerState::TrackChanged) ShowTrackNames();
    });
}

void TForm1::ReadTrackDisplaySettings(const TIniFile& ini) { ShowTagsInRows(ini.ReadBool(kSection, kKey, false)); }

void TForm1::WriteTrackDisplaySettings(TIniFile& ini) const {
    // A file that never had the choice on keeps the keys it always had.
    if (!ArtistTitle1->Checked() && ini.ReadString(kSection, kKey, kAbsent) == kAbsent) return;
    ini.WriteBool(kSection, kKey, ArtistTitle1->Checked());
}

void TForm1::ShowTagsInRows(bool on) {
    if (on == ArtistTitle1->Checked()) return;
    const int current = TrackPaths.Current();
    // Whether the title line names the current track, before the rows change.
    const bool titled = current >= 0 && SongName->Caption() == TitlePrefix + RowsShown->Text(current);
    ArtistTitle1->SetChecked(on);
    RowsShown->SetFromTags(on);
    if (titled) SetTitleFromCurrentTrack();
    ShowTrackNames();
}

void TForm1::ShowTrackNames() {
    const int current = TrackPaths.Current();
    // Named by its file until its tags came: the title line takes them.
    if (current >= 0 && SongName->Caption() == TitlePrefix + TrackPaths.Text(current)) SetTitleFromCurrentTrack();
    QString playing;
    // A cue track is named by its sheet; its file's tags are the album's.
    if (ArtistTitle1->Checked() && State->Cue()) {
        const CuePart& cue = *State->Cue();
        playing = cue.Performer.isEmpty() ? cue.Title : cue.Performer + " - " + cue.Title;
    } else if (ArtistTitle1->Checked() && State->HasTrack()) {
        if (const std::optional<FileFacts> facts = FileTags->FactsOf(State->Name())) playing = ArtistTitle(*facts);
    }
    RxTrayIcon1->SetHintDetail(playing);
}
