// The Files menu and adding audio files to the playlist: every way in (Open
// Files, the command line, a second start, a drop, the desktop's remote)
// appends through one recipe.
#include "app/unit1.h"
#include "accepted_names/accepted_audio.h"
#include "names_to_tracks/names_to_tracks.h"
#include "widgets/file_dialogs.h"

void TForm1::FilesClick(TObject*) {
    const QPoint p = Image2->ClientToScreen(QPoint(Files->Left(), Files->Top() + Label13->Height()));
    RxPopupMenu1->Popup(p.x(), p.y());
}

int TForm1::TakeIn(const std::vector<QByteArray>& names, std::vector<QByteArray>* lines) {
    const TIntake intake = AppendTracks(TrackPaths, names);
    if (!intake.Status.isEmpty()) Label9->SetCaption(intake.Status);
    if (lines) lines->insert(lines->end(), intake.Lines.begin(), intake.Lines.end());
    if (intake.First >= 0) Label6->SetFontColor(clLime);
    return intake.First;
}

PlayerCommands::Appended TForm1::Append(const std::vector<QByteArray>& names) {
    Appended appended;
    appended.Any = TakeIn(names, &appended.Lines) >= 0;
    return appended;
}

PlayerCommands::Appended TForm1::AppendAndPlay(const std::vector<QByteArray>& names) {
    Appended appended;
    const int first = TakeIn(names, &appended.Lines);
    appended.Any = first >= 0;
    if (appended.Any) {
        PlayTrackAt(first);
        SetTitleFromCurrentTrack();
    }
    return appended;
}

int TForm1::AddAudioFiles(const QList<QByteArray>& names) {
    return AppendTracks(TrackPaths, std::vector<QByteArray>(names.begin(), names.end())).Skipped;
}

void TForm1::ShowSkippedNames(int skipped) {
    if (skipped > 0) Label9->SetCaption(SkippedNamesText(skipped));
}

void TForm1::OpenClick(TObject*) {
    OpenDialog->InitialDir = CurrentDir();
    OpenDialog->FileName.clear();
    OpenDialog->Filter = AudioFilesFilter();
    if (!OpenDialog->Execute()) return;
    const QList<QByteArray> chosen = OpenDialog->Files();
    TakeIn(std::vector<QByteArray>(chosen.begin(), chosen.end()), nullptr);
    // Nothing is played: the first row is selected and the view label lit
    // even when nothing was taken.
    ListBox2->SetItemIndex(0);
    Label6->SetFontColor(clLime);
}
