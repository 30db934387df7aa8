/*
 * Wraps a child QLineEdit, passing its text changes on to OnChange and copying the control's font
 * and colours into it.
 */
#include "edit.h"

#include "error_report.h"

TEdit::TEdit(QWidget* parent) : TControl(parent), line_(new QLineEdit(this)) {
    QObject::connect(line_, &QLineEdit::textChanged, this, [this] { Fire(OnChange, this); });
    ApplyLook();
}

void TEdit::ApplyLook() {
    line_->setFont(DrawnFont());
    QPalette pal = line_->palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    pal.setColor(QPalette::Text, ToQColor(FontColor()));
    line_->setPalette(pal);
}
