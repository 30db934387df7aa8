// Each control is found by its designer name, and no two share one.
#include <QSet>

#include "controls/slider.h"
#include "form_fixture.h"

namespace {
class ControlNames : public FormTest {};
}  // namespace

TEST_F(ControlNames, EachControlIsFoundByItsDesignerNameAndNoNameIsTwice) {
    StartForm();
    struct Case {
        const char* name;
        QObject* control;
    };
    // Comparing pointers, not just testing for a result, catches a name that was given to the
    // wrong control.
    for (const Case& c : {Case{"GradBtn4", form->GradBtn4}, Case{"ListBox2", form->ListBox2},
                          Case{"SeekSlider", form->SeekSlider}, Case{"Image39", form->Image39},
                          Case{"RxPopupMenu2", form->RxPopupMenu2}, Case{"Author1", form->Author1},
                          Case{"PeakTimer", form->PeakTimer}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(form->findChild<QObject*>(c.name), c.control);
    }
    QSet<QString> names;
    for (QObject* child : form->findChildren<QObject*>()) {
        const QString name = child->objectName();
        // Unnamed children, and the inner widgets that Qt itself names with "qt_", may occur many
        // times over, so they are left out of the uniqueness check.
        if (name.isEmpty() || name.startsWith("qt_")) continue;
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
    }
    // Without this floor the loop above would also pass if the controls had lost their names.
    EXPECT_GE(names.size(), 130);
}
