/*
 * Builds the stream-address dialog and opens its text whenever the combo box reports a change,
 * with no confirming step. The handler works through Form1, its player and its stream information
 * view, so the main form must exist before an address is entered.
 */
#include "unit2.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "app/unit1.h"
#include "radio/radio_stations.h"
#include "xaudio/xaudio_player.h"

TUrlStream* UrlStream = nullptr;

TUrlStream::TUrlStream(QWidget* owner) : TForm(owner) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    SetCaption("UrlStream");
    setFixedSize(303, 40);
    ComboBox1 = new TComboBox(this);
    ComboBox1->SetBounds(7, 9, 289, 21);
    for (int row : UrlStreamRows) ComboBox1->AddItem(RadioStations[size_t(row)].Address);
    ComboBox1->SetText("Enter here the url of radio. example:" + ExampleAddress());
    // Connected after the list and the prompt text are set, so that filling the box cannot send
    // the prompt to InputOpen.
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    FormCreate();
}

void TUrlStream::FormCreate() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect full = screen->geometry();
        // Centred across, with a quarter of the spare height above: on a 1080-pixel-high screen a
        // 40-pixel window starts 260 down. The size must already be set.
        move(full.x() + (full.width() - width()) / 2, full.y() + (full.height() - height()) / 4);
    }
}

void TUrlStream::ComboBox1Change(TObject*) {
    Form1->XaudioPlayer->InputOpen(ComboBox1->Text().toUtf8());
    Form1->ShowStreamInformation();
}

void TUrlStream::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TForm::MouseDown(button, shift, x, y);
    // windowHandle() is null until a native window exists.
    if (button == TMouseButton::mbLeft && windowHandle()) windowHandle()->startSystemMove();
}

void TUrlStream::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Close();
        return;
    }
    TForm::keyPressEvent(e);
}
