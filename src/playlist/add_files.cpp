// The Files menu and adding audio files to the playlist.
#include "app/unit1.h"
#include "accepted_names/accepted_audio.h"
#include "name_intake/name_intake.h"
#include "widgets/file_dialogs.h"

void TForm1::FilesClick(TObject*) {
    const QPoint p = Image2->mapToGlobal(QPoint(Files->Left(), Files->Top() + Label13->Height()));
    RxPopupMenu1->Popup(p.x(), p.y());
}

int TForm1::AddAudioFiles(const QList<QByteArray>& names) {
    int skipped = 0;
    for (const QByteArray& name : names) {
        if (IsAcceptedAudioName(name) && !IsUnnamable(name)) TrackPaths.Add(name);
        else ++skipped;
    }
    return skipped;
}

void TForm1::ShowSkippedNames(int skipped) {
    if (skipped > 0) Label9->SetCaption(SkippedNamesText(skipped));
}

void TForm1::OpenClick(TObject*) {
    OpenDialog->InitialDir = CurrentDir();
    OpenDialog->FileName.clear();
    OpenDialog->Filter = AudioFilesFilter();
    if (!OpenDialog->Execute()) return;
    const int before = TrackPaths.Count();
    const int skipped = AddAudioFiles(OpenDialog->Files());
    AppendTrackRows(before);
    ListBox2->SetItemIndex(0);
    Label6->SetFontColor(clLime);
    ShowSkippedNames(skipped);
}
