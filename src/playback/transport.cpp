// Play, Pause and Stop. None of them changes a display: the displays follow
// the decoder's notifications.
#include "app/unit1.h"
#include "xaudio/xaudio_player.h"

bool TForm1::VideoViewShowing() const { return Panel3->Visible(); }

void TForm1::GradBtn1Click(TObject*) {
    if (VideoViewShowing()) {
        XaudioPlayer->Pause();
        MediaPlayer1->Play();
        GradBtn1->SetFontColor(clLime);
    } else {
        XaudioPlayer->Play();
    }
}

void TForm1::GradBtn2Click(TObject*) {
    XaudioPlayer->Pause();
    if (VideoViewShowing()) MediaPlayer1->Pause();
}

void TForm1::GradBtn3Click(TObject*) {
    XaudioPlayer->Stop();
    if (VideoViewShowing()) MediaPlayer1->Stop();
}
