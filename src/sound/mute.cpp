// The two mute switches: the button in the control panel and the tray menu
// item. Each keeps its own state and neither updates the other.
#include "app/unit1.h"
#include "xaudio/xaudio_player.h"

// The Tag says what the next press does: 1 mutes, 0 unmutes.
void TForm1::Image8MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    if (Image8->Tag() == 1) {
        Image8->AssignPicture(Image9->Picture());
        XaudioPlayer->OutputMute();
        Image8->SetHint("Mute on");
    } else if (Image8->Tag() == 0) {
        Image8->AssignPicture(Image10->Picture());
        XaudioPlayer->OutputUnmute();
        Image8->SetHint("Mute off");
    }
}

// Only a release over the button flips it; a press released elsewhere has
// acted and leaves the next press doing the same again.
void TForm1::Image8Click(TObject*) { Image8->SetTag(Image8->Tag() == 0 ? 1 : 0); }

// The tray item's caption says what it does next. The default mark it takes
// while muted is taken from the menu's title item and not given back.
void TForm1::MuteClick(TObject*) {
    if (Mute->Caption() == "Mute") {
        XaudioPlayer->OutputMute();
        Mute->SetCaption("Mute On");
        Mute->SetDefault(true);
    } else {
        XaudioPlayer->OutputUnmute();
        Mute->SetCaption("Mute");
        Mute->SetDefault(false);
    }
}
