#pragma once
// Names a screen reader says for the window's picture buttons, which show
// only a drawing or a sign.
class TForm1;

void GiveAccessibleNames(TForm1& form);
