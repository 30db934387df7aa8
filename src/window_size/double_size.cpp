// Double size: the window with every picture, place and text at twice the
// designer's size, set from the "Opt" menu and Ctrl+D, kept in Corvanel.ini.
// The choice lives in the model (WindowSize); the widgets scale by whole
// pixels, so every handler keeps working in the designer's units.
#include <QGuiApplication>
#include <QScreen>

#include "app/unit1.h"
#include "widgets/ini_file.h"

namespace {
const QString kSection = QStringLiteral("Window");
const QString kKey = QStringLiteral("DoubleSize");
}  // namespace

void TForm1::AddDoubleSizeItem() {
    // After the menu's own items and the listening choices, apart from them.
    RxPopupMenu2->Add(new TMenuItem(this, "-"));
    DoubleSize1 = RxPopupMenu2->Add(new TMenuItem(this, "Double Size"));
    DoubleSize1->OnClick = [this](TObject*) { ToggleDoubleSize(); };
    QObject::connect(&WindowSizeChoice, &WindowSize::Changed, this, [this] { ShowWindowSize(); });
}

void TForm1::ToggleDoubleSize() { WindowSizeChoice.SetDoubled(!WindowSizeChoice.Doubled()); }

void TForm1::ShowWindowSize() {
    DoubleSize1->SetChecked(WindowSizeChoice.Doubled());
    SetWindowScale(WindowSizeChoice.Scale());
    // The video's picture is a plain widget on its panel, placed in screen
    // pixels.
    if (MediaPlayer1->DisplayRect().isValid()) MediaPlayer1->SetDisplay(Panel3, Panel3->rect());
    // A window grown near an edge comes back onto the screen.
    FormMoved(this);
}

void TForm1::ReadWindowSizeSettings(const TIniFile& ini) {
    if (!ini.ReadBool(kSection, kKey, false)) return;
    WindowSizeChoice.SetDoubled(true);
    // A start at double size is placed as a start at the designed size is.
    PlaceAtStart();
}

void TForm1::WriteWindowSizeSettings(TIniFile& ini) const {
    // A file that never had the choice changed keeps the keys it always had.
    if (WindowSizeChoice.Doubled() || ini.HasKey(kSection, kKey))
        ini.WriteBool(kSection, kKey, WindowSizeChoice.Doubled());
}
