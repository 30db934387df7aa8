// The Files menu and adding audio files to the playlist.
#include "app/unit1.h"
#include "platform/file_dialogs.h"

void TForm1::FilesClick(TObject*) {
    const QPoint p = Image2->mapToGlobal(QPoint(Files->Left(), Files->Top() + Label13->Height()));
    RxPopupMenu1->Popup(p.x(), p.y());
}

void TForm1::AddAudioFiles(const QList<QByteArray>& names) {
    for (const QByteArray& name : names) {
        if (name.startsWith('#')) continue;
        const qsizetype slash = name.lastIndexOf('/');
        const qsizetype dot = name.lastIndexOf('.');
        const QByteArray ext = dot > slash ? name.mid(dot) : QByteArray();
        if (ext == ".wav" || ext == ".mp3") TrackPaths.Add(name);
    }
}

void TForm1::OpenClick(TObject*) {
    OpenDialog->InitialDir = CurrentDir();
    OpenDialog->FileName.clear();
    OpenDialog->Filter = "All Valid Files |*.Mp3|Files Mp3|*.Mp3";
    if (!OpenDialog->Execute()) return;
    const int before = TrackPaths.Count();
    AddAudioFiles(OpenDialog->Files());
    AppendTrackRows(before);
    ListBox2->SetItemIndex(0);
    Label6->SetFontColor(clLime);
}
