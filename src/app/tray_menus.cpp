// The tray icon with its owner-drawn menu, and the "Opt" menu.
#include "app/unit1.h"
#include "desktop_tray/status_notifier_host.h"

namespace {

constexpr int kTrayMarginWidth = 23;
constexpr TColor kMarginBottom = RGBColor(48, 48, 48);  // silver's parts divided by 4
constexpr int kMarginBands = 32;

}  // namespace

// Builds the menu from top to bottom, then wires clicks, pictures and the drawn margin, and only
// then sets up the tray icon. Items appear in the order they are added, so moving a line here
// moves the entry.
void TForm1::CreateTrayMenu() {
    // The menu parameter is generic because an item can be added to the popup menu or to another
    // item, as the "Open Files" submenu needs. The tag matters as a picture number only for items
    // that RxPopupMenu4GetImageIndex lists.
    auto add = [](auto* menu, TMenuItem* item, int tag = 0) {
        menu->Add(item);
        item->SetTag(tag);
        return item;
    };
    auto separator = [this, add] { add(RxPopupMenu4, new TMenuItem(this, "-")); };
    // The handler is captured by value, since the click comes long after this function's locals
    // are gone.
    auto clicks = [this](TMenuItem* item, void (TForm1::*handler)(TObject*)) {
        item->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    };

    Corvanelv151 = add(RxPopupMenu4, new TMenuItem(this, AppTitle), 9);
    Restore1 = add(RxPopupMenu4, new TMenuItem(this, "Restore"), 6);
    Minimized1 = add(RxPopupMenu4, new TMenuItem(this, "Minimized"), 5);
    separator();
    OpenFiles1 = add(RxPopupMenu4, new TMenuItem(this, "Open Files"), 7);
    OpenFiles2 = add(OpenFiles1, new TMenuItem(this, "Open Files"));
    OpenUrl1 = add(OpenFiles1, new TMenuItem(this, "Open Url"));
    OpenOpenDir1 = add(OpenFiles1, new TMenuItem(this, "Open Vídeo"));
    separator();
    Play1 = add(RxPopupMenu4, new TMenuItem(this, "Play"), 10);
    Pause1 = add(RxPopupMenu4, new TMenuItem(this, "Pause"), 11);
    Stop1 = add(RxPopupMenu4, new TMenuItem(this, "Stop"), 12);
    Next1 = add(RxPopupMenu4, new TMenuItem(this, "Next"), 13);
    Previous1 = add(RxPopupMenu4, new TMenuItem(this, "Previous"), 14);
    separator();
    // 17 is the last valid picture number, as LoadSkin adds 18 pictures counted from 0.
    MasterVolume1 = add(RxPopupMenu4, new TMenuItem(this, "Volume Control"), 17);
    Controlpanel = add(RxPopupMenu4, new TMenuItem(this, "Multimídia Control Panel"));
    Mute = add(RxPopupMenu4, new TMenuItem(this, "Mute"));
    Mute->SetShortCutText("Ctrl+M");
    separator();
    Exit1 = add(RxPopupMenu4, new TMenuItem(this, "Exit"), 8);
    Exit1->SetShortCutText("Ctrl+Q");
    Corvanelv151->SetDefault(true);

    // Author1Click works on Author1, which CreateOptMenu creates, so both menus have to exist
    // before a click arrives. Sharing handlers with the window's own controls keeps both ways of
    // giving a command alike.
    clicks(Corvanelv151, &TForm1::Author1Click);
    clicks(Restore1, &TForm1::Restore1Click);
    clicks(Minimized1, &TForm1::Minimizar1Click);
    clicks(OpenFiles1, &TForm1::FilesClick);
    clicks(OpenFiles2, &TForm1::OpenClick);
    clicks(OpenUrl1, &TForm1::UrlClick);
    clicks(Play1, &TForm1::GradBtn1Click);
    clicks(Pause1, &TForm1::GradBtn2Click);
    clicks(Stop1, &TForm1::GradBtn3Click);
    clicks(Next1, &TForm1::GradBtn4Click);
    clicks(Previous1, &TForm1::GradBtn5Click);
    clicks(Exit1, &TForm1::Exit2Click);

    RxPopupMenu4->Images = &ImageList1;
    RxPopupMenu4->OnGetImageIndex = [this](TObject* s, TMenuItem* item, int& index) {
        RxPopupMenu4GetImageIndex(s, item, index);
    };
    RxPopupMenu4->SetMarginWidth(kTrayMarginWidth);
    RxPopupMenu4->OnDrawMargin = [this](TObject* s, QPainter& canvas, const QRect& rect) {
        RxPopupMenu4DrawMargin(s, canvas, rect);
    };
    RxPopupMenu4->UpdateImages();

    // Takes the window's icon as it is now, so LoadSkin has to come first.
    RxTrayIcon1->SetIcon(windowIcon());
    RxTrayIcon1->SetHint(AppTitle);
    RxTrayIcon1->PopupMenu = RxPopupMenu4;
    RxTrayIcon1->OnClick = [this](TObject* s) { RxTrayIcon1Click(s); };
    // The host is looked up once, at this point; the answer is not renewed here if one registers
    // later.
    RxTrayIcon1->SetMenuExported(StatusNotifierHostRegistered());
    // Activated last, so the icon appears with its picture, hint, menu and click handler already
    // in place.
    RxTrayIcon1->SetActive(true);
}

// Label13Click pops this menu up. The check mark on Author1 is also the state Author1Click
// toggles, whichever menu the click came from.
void TForm1::CreateOptMenu() {
    Minimizar1 = RxPopupMenu2->Add(new TMenuItem(this, "Minimizar"));
    Exit2 = RxPopupMenu2->Add(new TMenuItem(this, "Exit"));
    Author1 = RxPopupMenu2->Add(new TMenuItem(this, "Author"));
    Minimizar1->OnClick = [this](TObject* s) { Minimizar1Click(s); };
    Exit2->OnClick = [this](TObject* s) { Exit2Click(s); };
    Author1->OnClick = [this](TObject* s) { Author1Click(s); };
}

// Items outside the list keep the index the caller passed in. Without the list, untagged items
// such as separators and the submenu's entries would all claim picture 0.
void TForm1::RxPopupMenu4GetImageIndex(TObject*, TMenuItem* Item, int& ImageIndex) {
    for (TMenuItem* pictured :
         {Corvanelv151, Minimized1, Restore1, Exit1, OpenFiles1, Play1, Pause1, Stop1, Next1, Previous1, MasterVolume1})
        if (Item == pictured) ImageIndex = Item->Tag();
}

void TForm1::RxPopupMenu4DrawMargin(TObject*, QPainter& Canvas, const QRect& Rect) {
    // Liberation Sans is the installed face with Arial's metrics.
    QFont font("Liberation Sans");
    font.setPointSize(14);
    font.setBold(true);
    font.setItalic(true);
    Canvas.setFont(font);
    Canvas.setPen(ToQColor(clGray));

    // Painted before the text, which it would otherwise cover.
    DrawMarginGradient(Canvas, Rect, clSilver, kMarginBottom, kMarginBands, RxPopupMenu4->Menu()->palette());

    Canvas.setBackgroundMode(Qt::TransparentMode);

    // The text's top lies along the left edge and it reads upwards from
    // 5 pixels above the bottom edge.
    Canvas.save();
    // Intersecting keeps a clip the caller may have set, while a title longer than the margin is
    // cut off at its edge.
    Canvas.setClipRect(Rect, Qt::IntersectClip);
    // With a top of 0 and a height of 200 the origin lands at y 195. After the quarter turn x
    // grows upwards and y grows to the right.
    Canvas.translate(Rect.left(), Rect.top() + Rect.height() - 5);
    Canvas.rotate(-90);
    // drawText places the baseline, so moving it right by the ascent puts the letters' tops on the
    // left edge.
    Canvas.drawText(QPoint(0, Canvas.fontMetrics().ascent()), AppTitle);
    // Undoes the clip, shift and rotation together; the font was set before save() and stays on
    // the canvas.
    Canvas.restore();
}
