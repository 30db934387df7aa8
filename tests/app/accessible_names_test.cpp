// What a screen reader is told of the picture buttons, through Qt's own
// accessibility interfaces.
#include <QAccessible>

#include "form_fixture.h"

namespace {

class AccessibleNames : public FormTest {};

// Qt returns no interface for a null widget, among other cases. The placeholder then makes the
// comparison fail with readable text instead of a crash on a null pointer.
QString SpokenName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString("<no interface>");
}

TEST_F(AccessibleNames, PictureButtonsSayWhatTheyDo) {
    StartForm();
    struct Case {
        QWidget* control;
        const char* name;
    };
    // The table copies control pointers out of the form, so it has to come after StartForm.
    const Case table[] = {
        {form->GradBtn5, "Previous"},
        {form->GradBtn1, "Play"},
        {form->GradBtn2, "Pause"},
        {form->GradBtn3, "Stop"},
        {form->GradBtn4, "Next"},
        {form->Files, "Open Files"},
        {form->Image13, "Close"},
        {form->Image16, "Minimize to the tray"},
        {form->Image39, "Continuous play"},
        {form->Image8, "Mute"},
        {form->Image11, "Balance to the left"},
        {form->Image12, "Balance to the right"},
        {form->Image26, "Equalizer preset Rock"},
        {form->Label6, "Playlist view"},
    };
    // EXPECT_EQ goes on after a mismatch, so one run reports each wrong name in the table.
    for (const Case& c : table) EXPECT_EQ(SpokenName(c.control), c.name);
}

TEST_F(AccessibleNames, ActionButtonsAreNamedByTheCaptionTheyShow) {
    StartForm();
    form->Label6Click(form->Label6);
    EXPECT_EQ(SpokenName(form->Del), "Del");
    // The same button now shows another caption. Its spoken name must follow, so a name fixed once
    // at start would fail here.
    form->Label2Click(form->Label2);
    EXPECT_EQ(form->Del->Caption(), "Reset");
    EXPECT_EQ(SpokenName(form->Del), "Reset");
    // A name of its own stays whatever the caption.
    form->GradBtn1->SetCaption("|>");
    EXPECT_EQ(SpokenName(form->GradBtn1), "Play");
}

}  // namespace
