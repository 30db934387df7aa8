// Shuffle, repeat and the jump box: how the user listens, beside the
// window's own commands. The choices live in the model (Listening), the
// play order follows them, and the "Opt" menu shows and sets them.
#include "app/unit1.h"
#include "track_display/shown_rows.h"
#include "jump_box/jump_box.h"
#include "model/listening_order.h"
#include "widgets/ini_file.h"

namespace {
// Corvanel.ini: 0 off, 1 the list, 2 one track; the list is what a first
// start has always done.
constexpr int kRepeatList = 1;

int StoredRepeat(Listening::Repeat mode) { return static_cast<int>(mode); }

Listening::Repeat RepeatFromStored(int value) {
    switch (value) {
    case 0: return Listening::Repeat::Off;
    case 2: return Listening::Repeat::Track;
    default: return Listening::Repeat::List;
    }
}
}  // namespace

void TForm1::AddListeningItems() {
    TrackPaths.SetPlayOrder(std::make_unique<ListeningOrder>(ListeningChoice));
    // After the menu's own items, apart from them.
    RxPopupMenu2->Add(new TMenuItem(this, "-"));
    Shuffle1 = RxPopupMenu2->Add(new TMenuItem(this, "Shuffle"));
    RepeatOff1 = RxPopupMenu2->Add(new TMenuItem(this, "No Repeat"));
    RepeatList1 = RxPopupMenu2->Add(new TMenuItem(this, "Repeat List"));
    RepeatTrack1 = RxPopupMenu2->Add(new TMenuItem(this, "Repeat Track"));
    JumpToTrack1 = RxPopupMenu2->Add(new TMenuItem(this, "Jump to Track..."));
    Shuffle1->OnClick = [this](TObject*) { ToggleShuffle(); };
    RepeatOff1->OnClick = [this](TObject*) { ListeningChoice.SetRepeat(Listening::Repeat::Off); };
    RepeatList1->OnClick = [this](TObject*) { ListeningChoice.SetRepeat(Listening::Repeat::List); };
    RepeatTrack1->OnClick = [this](TObject*) { ListeningChoice.SetRepeat(Listening::Repeat::Track); };
    JumpToTrack1->OnClick = [this](TObject*) { OpenJumpBox(); };
    QObject::connect(&ListeningChoice, &Listening::Changed, this, [this] { ShowListeningChoices(); });
    ShowListeningChoices();
}

void TForm1::ShowListeningChoices() {
    Shuffle1->SetChecked(ListeningChoice.Shuffle());
    RepeatOff1->SetChecked(ListeningChoice.RepeatMode() == Listening::Repeat::Off);
    RepeatList1->SetChecked(ListeningChoice.RepeatMode() == Listening::Repeat::List);
    RepeatTrack1->SetChecked(ListeningChoice.RepeatMode() == Listening::Repeat::Track);
}

bool TForm1::TrackEndLeadsOn() const {
    return Image39->Tag() == 1 || ListeningChoice.RepeatMode() == Listening::Repeat::Track;
}

void TForm1::ToggleShuffle() { ListeningChoice.SetShuffle(!ListeningChoice.Shuffle()); }

void TForm1::StepRepeat() { ListeningChoice.StepRepeat(); }

void TForm1::SetContinuousPlay(bool on) {
    // The switch's own command, so its look and the decoder follow.
    if ((Image39->Tag() == 1) != on) Image39Click(Image39);
}

void TForm1::OpenJumpBox() {
    if (!JumpBox1) {
        JumpBox1 = new JumpBox(TrackPaths, this, FileTags, [this](int row) { return RowsShown->Text(row); });
        QObject::connect(JumpBox1, &JumpBox::Chosen, this, [this](int row) {
            PlayTrackAt(row);
            SetTitleFromCurrentTrack();
        });
    }
    JumpBox1->Reset();
    JumpBox1->show();
    JumpBox1->raise();
    JumpBox1->activateWindow();
}

void TForm1::ReadListeningSettings(const TIniFile& ini) {
    ListeningChoice.SetShuffle(ini.ReadBool("Listening", "Shuffle", false));
    ListeningChoice.SetRepeat(RepeatFromStored(ini.ReadInteger("Listening", "Repeat", kRepeatList)));
}

void TForm1::WriteListeningSettings(TIniFile& ini) const {
    // A file that never had a choice changed keeps the keys it always had.
    const auto stored = [&](const char* key) { return ini.HasKey("Listening", key); };
    if (ListeningChoice.Shuffle() || stored("Shuffle"))
        ini.WriteBool("Listening", "Shuffle", ListeningChoice.Shuffle());
    if (ListeningChoice.RepeatMode() != Listening::Repeat::List || stored("Repeat"))
        ini.WriteInteger("Listening", "Repeat", StoredRepeat(ListeningChoice.RepeatMode()));
}
