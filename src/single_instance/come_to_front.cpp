/*
 * Reuses the form's Restore1Click handler, then raises and activates the window.
 */
#include "single_instance/come_to_front.h"

#include "app/unit1.h"

void ComeToFront(TForm1& form) {
    form.Restore1Click(&form);
    form.raise();
    form.activateWindow();
}
