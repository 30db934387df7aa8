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
    std::vector<QByteArray> accepted;
    for (const QByteArray& name : names)
        if (IsAcceptedAudioName(name) && !IsUnnamable(name)) accepted.push_back(name);
    TrackPaths.Append(accepted);
    return int(names.size() - accepted.size());
}

void TForm1::ShowSkippedNames(int skipped) {
    if (skipped > 0) Label9->SetCaption(SkippedNamesText(skipped));
}

void TForm1::OpenClick(TObject*) {
    OpenDialog->InitialDir = CurrentDir();
    OpenDialog->FileName.clear();
    OpenDialog->Filter = AudioFilesFilter();
    if (!OpenDialog->Execute()) return;
    const int skipped = AddAudioFiles(OpenDialog->Files());
    ListBox2->SetItemIndex(0);
    Label6->SetFontColor(clLime);
    ShowSkippedNames(skipped);
}
