// The label row: the four views of the display area, the action row's
// captions for each, and the continuous-play switch.
#include "app/unit1.h"
#include "xaudio/xaudio_player.h"

// The label's position is relative to Panel1, so Panel1 does the conversion to the screen; adding
// the label's height opens the menu just under it.
void TForm1::Label13Click(TObject*) {
    const QPoint p = Panel1->ClientToScreen(QPoint(Label13->Left(), Label13->Top() + Label13->Height()));
    RxPopupMenu2->Popup(p.x(), p.y());
}

void TForm1::SetViewLabels(TLabel* lit) {
    for (TLabel* l : {Label2, Label3, Label6, Label17}) l->SetFontColor(l == lit ? clLime : clTeal);
}

// The equalizer view borrows the Clear button as its on/off switch and Del as its reset.
void TForm1::Label2Click(TObject*) {
    SetViewLabels(Label2);
    Clear->SetEnabled(true);
    Del->SetEnabled(true);
    Load->SetEnabled(false);
    Save->SetEnabled(false);
    // The switch's state lives in the button's tag, because Label6Click overwrites the caption
    // with "Clear" and leaves the tag alone.
    Clear->SetCaption(Clear->Tag() == 1 ? "on" : "off");
    Clear->SetHint("Enable/Disable_Equalizer");
    Clear->SetFontColor(clWhite);
    Del->SetCaption("Reset");
    Del->SetHint("Reset equalizer");
    Del->SetFontColor(clWhite);
    Load->SetFontColor(clWhite);
    Save->SetCaption("Save");
    Save->SetFontColor(clWhite);
    Panel2->MoveTo(12, 132);
    Panel2->Show();
    // Views share the place at 12, 132, so a control added to one view must also join the hide
    // lists of the others.
    for (TControl* c : std::initializer_list<TControl*>{ListBox1, TextListBox1, Edit1, ListBox2, SecretPanel1, Panel3})
        c->Hide();
}

void TForm1::Label3Click(TObject*) {
    SetViewLabels(Label3);
    Clear->SetEnabled(true);
    Del->SetEnabled(false);
    Load->SetEnabled(false);
    Save->SetEnabled(false);
    // Only the two values the switch takes name a state here.
    if (Clear->Tag() == 1) Clear->SetCaption("on");
    // With a tag other than 0 or 1 the caption of the view before stays.
    if (Clear->Tag() == 0) Clear->SetCaption("off");
    Clear->SetHint("Enable/Disable_Equalizer");
    ListBox1->MoveTo(12, 132);
    ListBox1->Show();
    Edit1->MoveTo(12, 267);
    Edit1->Show();
    for (TControl* c : std::initializer_list<TControl*>{SecretPanel1, TextListBox1, ListBox2, Panel2, Panel3})
        c->Hide();
}

void TForm1::Label6Click(TObject*) {
    SetViewLabels(Label6);
    for (TGradBtn* b : {Clear, Del, Load, Save}) b->SetEnabled(true);
    Clear->SetCaption("Clear");
    Clear->SetHint("Clear Playlist");
    Clear->SetFontColor(clWhite);
    Del->SetCaption("Del");
    Del->SetHint("Remove Files");
    Del->SetFontColor(clWhite);
    Load->SetFontColor(clWhite);
    Save->SetFontColor(clWhite);
    ListBox2->MoveTo(12, 132);
    ListBox2->Show();
    for (TControl* c : std::initializer_list<TControl*>{SecretPanel1, TextListBox1, Panel2, Panel3, ListBox1, Edit1})
        c->Hide();
}

// Hides nothing itself: the earlier view's controls stay shown, and the other three handlers hide
// Panel3 when they take over.
void TForm1::Label17Click(TObject*) {
    SetViewLabels(Label17);
    for (TGradBtn* b : {Clear, Del, Load, Save}) b->SetEnabled(false);
    Panel3->Show();
}

void TForm1::Image39Click(TObject*) {
    if (Image39->Tag() != 0) {
        Image39->SetTag(0);
        Image39->AssignPicture(Image41->Picture());
    } else {
        Image39->SetTag(1);
        Image39->AssignPicture(Image40->Picture());
    }
    // Reads the tag after the flip: a tag of 1 has become 0 by now, with Image41's picture, and
    // continuous play is turned off.
    XaudioPlayer->SetContinuousPlay(Image39->Tag() == 1);
}
