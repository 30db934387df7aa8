/*
 * Gives picture buttons and clickable labels their accessible names from one table of control and
 * text pairs. It reads the control pointers out of the form, so it has to run after CreateControls
 * has set them, which is the order the form's constructor keeps.
 */
#include "accessibility/accessible_names.h"

#include <utility>

#include "app/unit1.h"

void GiveAccessibleNames(TForm1& form) {
    const std::pair<QWidget*, const char*> names[] = {
        {form.GradBtn5, "Previous"},
        {form.GradBtn1, "Play"},
        {form.GradBtn2, "Pause"},
        {form.GradBtn3, "Stop"},
        {form.GradBtn4, "Next"},
        {form.Files, "Open Files"},
        {form.Image13, "Close"},
        {form.Image16, "Minimize to the tray"},
        {form.Image39, "Continuous play"},
        {form.Image8, "Mute"},
        {form.Image11, "Balance to the left"},
        {form.Image12, "Balance to the right"},
        {form.Image25, "Equalizer preset Default"},
        {form.Image26, "Equalizer preset Rock"},
        {form.Image27, "Equalizer preset Pop"},
        {form.Image30, "Equalizer preset Dance"},
        {form.Label13, "Options menu"},
        {form.Label2, "Control view"},
        {form.Label3, "Radio view"},
        {form.Label6, "Playlist view"},
        {form.Label17, "Video view"},
    };
    // Each pointer is used without a null check, so a control added to the table must exist by
    // this time.
    for (auto [control, name] : names) control->setAccessibleName(QString::fromUtf8(name));
}
