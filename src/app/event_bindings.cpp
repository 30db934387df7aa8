// Which handler each control's event runs.
#include "app/unit1.h"
#include "widgets/memory_status.h"
#include "widgets/rx_slider.h"
#include "xaudio/xaudio_player.h"

namespace {
// Turns a member function into a callable that takes exactly the handler's parameter types,
// deduced from the pointer. Bind(this, &TForm1::ClearClick) yields a function that calls
// ClearClick on this form with whatever the event passes. It keeps a bare pointer, so the form
// must live as long as events can fire. An overloaded handler can't be deduced.
template <class Form, class... Args>
auto Bind(Form* form, void (Form::*handler)(Args...)) {
    return [form, handler](Args... args) { (form->*handler)(args...); };
}
}  // namespace

// Needs the controls from CreateControls and runs before FormCreate. The seek and volume sliders
// are absent because FormCreate makes them and attaches their handlers itself.
void TForm1::BindEvents() {
    // Attached before FormCreate calls Init, so even the decoder's first notifications find their
    // handlers.
    XaudioPlayer->OnNotifyPlayerState = Bind(this, &TForm1::XaudioPlayerNotifyPlayerState);
    XaudioPlayer->OnNotifyInputState = Bind(this, &TForm1::XaudioPlayerNotifyInputState);
    XaudioPlayer->OnNotifyInputPosition = Bind(this, &TForm1::XaudioPlayerNotifyInputPosition);
    XaudioPlayer->OnNotifyInputTimecode = Bind(this, &TForm1::XaudioPlayerNotifyInputTimecode);
    XaudioPlayer->OnNotifyStreamDuration = Bind(this, &TForm1::XaudioPlayerNotifyStreamDuration);
    XaudioPlayer->OnNotifyStreamParameters = Bind(this, &TForm1::XaudioPlayerNotifyStreamParameters);
    XaudioPlayer->OnNotifyStreamProperties = Bind(this, &TForm1::XaudioPlayerNotifyStreamProperties);
    XaudioPlayer->OnNotifyProgress = Bind(this, &TForm1::XaudioPlayerNotifyProgress);
    XaudioPlayer->OnNotifyConnection = Bind(this, &TForm1::XaudioPlayerNotifyConnection);
    XaudioPlayer->OnNotifyOutputVolume = Bind(this, &TForm1::XaudioPlayerNotifyOutputVolume);
    XaudioPlayer->OnNotifyOutputBalance = Bind(this, &TForm1::XaudioPlayerNotifyOutputBalance);
    XaudioPlayer->OnNotifyOutputError = Bind(this, &TForm1::XaudioPlayerNotifyOutputError);
    XaudioPlayer->OnNotifyNextInput = Bind(this, &TForm1::XaudioPlayerNotifyNextInput);

    GradBtn1->OnClick = Bind(this, &TForm1::GradBtn1Click);
    GradBtn2->OnClick = Bind(this, &TForm1::GradBtn2Click);
    GradBtn3->OnClick = Bind(this, &TForm1::GradBtn3Click);
    GradBtn4->OnClick = Bind(this, &TForm1::GradBtn4Click);
    GradBtn5->OnClick = Bind(this, &TForm1::GradBtn5Click);
    ListBox2->OnDblClick = Bind(this, &TForm1::ListBox2DblClick);

    Label13->OnClick = Bind(this, &TForm1::Label13Click);
    Label2->OnClick = Bind(this, &TForm1::Label2Click);
    Label3->OnClick = Bind(this, &TForm1::Label3Click);
    Label6->OnClick = Bind(this, &TForm1::Label6Click);
    Label17->OnClick = Bind(this, &TForm1::Label17Click);
    Image39->OnClick = Bind(this, &TForm1::Image39Click);

    Files->OnClick = Bind(this, &TForm1::FilesClick);
    Clear->OnClick = Bind(this, &TForm1::ClearClick);
    Del->OnClick = Bind(this, &TForm1::DelClick);
    Load->OnClick = Bind(this, &TForm1::LoadClick);
    Save->OnClick = Bind(this, &TForm1::SaveClick);
    // The first entry spells out std::pair, and the second, a bare brace list, takes its type from
    // it. Both handlers must therefore share one signature. The order here is the order in which
    // the items are added.
    for (auto [caption, handler] : {std::pair{"Open Files", &TForm1::OpenClick}, {"Open Url", &TForm1::UrlClick}}) {
        auto* item = RxPopupMenu1->Add(new TMenuItem(this, caption));
        item->OnClick = Bind(this, handler);
    }

    // The frame makes the menus whose items the sound handlers serve.
    BindFrameEvents();
    BindEqualizerEvents();
    BindSoundEvents();
    BindVideoEvents();

    // A station responds to a single click, while a playlist row needs a double click.
    ListBox1->OnClick = Bind(this, &TForm1::ListBox1Click);
    Edit1->OnChange = Bind(this, &TForm1::Edit1Change);
    TextListBox1->OnClick = Bind(this, &TForm1::TextListBox1Click);

    PeakTimer->SetInterval(10);
    PeakTimer->OnTimer = Bind(this, &TForm1::PeakTimerTimer);
    // Its figure is read at most every quarter second: no wake-ups between.
    PeakTimer->SetRest(&MemoryLoadKeptForMs);
    // Enabled last, so the first tick finds the interval, handler and rest already set.
    PeakTimer->SetEnabled(true);
}
