// The two buttons either side of the balance slider: a step of 5 towards
// their side, and their pressed, normal and under-the-mouse looks.
#include "app/unit1.h"
#include "widgets/rx_slider.h"

// The slider clamps, and raises OnChange only when the value moved.
void TForm1::Image11Click(TObject*) { BalanceTrackBar->SetValue(BalanceTrackBar->Value() - 5); }

void TForm1::Image12Click(TObject*) { BalanceTrackBar->SetValue(BalanceTrackBar->Value() + 5); }

void TForm1::Image11MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    Image11->AssignPicture(Image19->Picture());
}

void TForm1::Image12MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    Image12->AssignPicture(Image20->Picture());
}

void TForm1::Image11MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    Image11->AssignPicture(Image21->Picture());
}

void TForm1::Image12MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    Image12->AssignPicture(Image22->Picture());
}

void TForm1::Image11MouseMove(TObject*, TShiftState, int, int) { Image11->AssignPicture(Image23->Picture()); }

void TForm1::Image12MouseMove(TObject*, TShiftState, int, int) { Image12->AssignPicture(Image24->Picture()); }
