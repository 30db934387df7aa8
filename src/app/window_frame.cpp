// What a frame would give the borderless window: closing it.
#include "app/unit1.h"

void TForm1::FormKeyDown(TObject*, int& Key, TShiftState Shift) {
    if (Key == 'Q' && (Shift & (ssCtrl | ssShift | ssAlt)) == ssCtrl) Close();
}

void TForm1::Exit2Click(TObject*) { Close(); }

void TForm1::BindFrameEvents() {
    OnKeyDown = [this](TObject* s, int& key, TShiftState shift) { FormKeyDown(s, key, shift); };
    Image13->OnClick = [this](TObject* s) { Exit2Click(s); };
}
