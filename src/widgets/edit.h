#pragma once
// TEdit: a one-line text field. OnChange follows every change of the text,
// typed or assigned.
#include <QLineEdit>

#include "control.h"

class TEdit : public TControl {
public:
    explicit TEdit(QWidget* parent);

    QString Text() const { return line_->text(); }
    void SetText(const QString& text) { line_->setText(text); }
    void SetBorderless(bool v) { line_->setFrame(!v); }
    QLineEdit* Line() { return line_; }

    TNotifyEvent OnChange;

protected:
    void FontChanged() override {
        TControl::FontChanged();
        ApplyLook();
    }
    void ColorChanged() override { ApplyLook(); }
    void ScaleChanged() override { ApplyLook(); }
    void resizeEvent(QResizeEvent*) override { line_->setGeometry(rect()); }

private:
    void ApplyLook();

    QLineEdit* line_;
};
