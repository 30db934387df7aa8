// What a frame would give the borderless window: closing it.
#include "app/unit1.h"

void TForm1::FormKeyDown(TObject*, int& Key, TShiftState Shift) {
    if (Key == 'Q' && (Shift & (ssCtrl | ssShift | ssAlt)) == ssCtrl) Close();
}

void TForm1::Exit2Click(TObject*) { Close(); }
