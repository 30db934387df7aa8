/*
 * Runs the window's restore command first, then raises and activates it.
 */
#include "app/unit1.h"

void TForm1::ComeToFront() {
    Restore1Click(this);
    raise();
    activateWindow();
}
