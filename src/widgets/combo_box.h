/*
 * Wraps a QComboBox child that fills the control, holds the items and text itself, and is deleted
 * with it by Qt.
 */
#pragma once
// TComboBox: an editable drop-down list. OnChange follows the user's
// choices and typing, not assignments from code.
#include <QComboBox>

#include "control.h"

class TComboBox : public TControl {
public:
    explicit TComboBox(QWidget* parent);

    void AddItem(const QString& text) { combo_->addItem(text); }
    int Count() const { return combo_->count(); }
    QString Item(int i) const { return combo_->itemText(i); }
    int ItemIndex() const { return combo_->currentIndex(); }
    void SetItemIndex(int i);
    QString Text() const { return combo_->currentText(); }
    void SetText(const QString& text);
    QComboBox* Combo() { return combo_; }

    TNotifyEvent OnChange;

protected:
    void FontChanged() override {
        TControl::FontChanged();
        // The base class sets the font at design size. The inner box paints itself in real pixels,
        // so it needs the scaled font, here and again when the scale changes.
        combo_->setFont(DrawnFont());
    }
    void ScaleChanged() override { combo_->setFont(DrawnFont()); }
    void resizeEvent(QResizeEvent*) override { combo_->setGeometry(rect()); }

private:
    QComboBox* combo_;
};
