#pragma once
// The stream-address dialog: one editable list of addresses. It lives from
// start to end and is only shown modally.
#include "widgets/combo_box.h"
#include "widgets/form.h"

class TUrlStream : public TForm {
public:
    explicit TUrlStream(QWidget* owner);

    TComboBox* ComboBox1;

    void FormCreate();
    void ComboBox1Change(TObject* Sender);

protected:
    // Dragged by its body like by a title bar.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // Escape closes it like its close box, which has no window manager to
    // draw it on a bare display.
    void keyPressEvent(QKeyEvent* e) override;
};

extern TUrlStream* UrlStream;
