// Which of the window's controls takes keys of its own, for the keys the
// window sees first.
#include "app/unit1.h"
#include "keyboard/key_commands.h"
#include "widgets/rx_slider.h"

namespace {
bool Within(const QWidget* focus, const QWidget* control) {
    return focus && control && (focus == control || control->isAncestorOf(focus));
}
}  // namespace

KeyWindow TForm1::KeyTarget() const {
    KeyWindow window;
    const QWidget* focus = KeyReceiver();
    window.SelectedRow = ListBox2->ItemIndex();
    bool slider = false;
    for (const TRxSlider* s : {RxSlider1, RxSlider2, RxSlider3, RxSlider4, RxSlider5, RxSlider6, RxSlider7, RxSlider8,
                               BalanceTrackBar, PcmTrackBar})
        slider = slider || Within(focus, s);
    if (Within(focus, Edit1)) window.Focused = KeyWindow::Focus::TextField;
    else if (slider) window.Focused = KeyWindow::Focus::Slider;
    else if (Within(focus, ListBox2)) window.Focused = KeyWindow::Focus::Playlist;
    else if (Within(focus, ListBox1) || Within(focus, TextListBox1)) window.Focused = KeyWindow::Focus::List;
    // Delete is the playlist view's Del button; in the control view that
    // button resets the equalizer, and the key does nothing there.
    if (ListBox2->Visible()) window.RemoveSelectedRow = [this] { const_cast<TForm1*>(this)->DelClick(Del); };
    return window;
}
