#pragma once
class TForm1;

// Shows the window where it was, also from the tray, raises it and asks for
// the keyboard focus.
void ComeToFront(TForm1& form);
