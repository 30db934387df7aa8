// Opening a video file into the video panel.
#include "app/unit1.h"

void TForm1::OpenVideo1Click(TObject*) {
    OpenDialog->InitialDir = CurrentDir();
    OpenDialog->FileName.clear();
    OpenDialog->Filter = "Files Avi|*.avi|Files Wmv|*.wmv|Files Mpeg|*.mpeg";
    OpenDialog->FilterIndex = 1;
    if (!OpenDialog->Execute()) return;
    // The media layer picks its decoder from the file itself.
    MediaPlayer1->Open(OpenDialog->Files().front());
    MediaPlayer1->SetDisplay(Panel3, Panel3->rect());
    GradBtn1->SetFontColor(clLime);
}

void TForm1::BindVideoEvents() {
    auto* item = RxPopupMenu1->Add(new TMenuItem(this, "Open Video"));
    item->OnClick = [this](TObject* s) { OpenVideo1Click(s); };
    OpenOpenDir1->OnClick = [this](TObject* s) { OpenVideo1Click(s); };
}
