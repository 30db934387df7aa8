/*
 * Builds the inner combo box and ties OnChange to two signals that Qt sends for user actions, not
 * for setCurrentIndex or setEditText.
 */
#include "combo_box.h"

#include <QLineEdit>

#include "error_report.h"

TComboBox::TComboBox(QWidget* parent) : TControl(parent), combo_(new QComboBox(this)) {
    combo_->setEditable(true);
    // Typed text confirmed with Enter is not added to the list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(combo_, &QComboBox::activated, this, [this] { Fire(OnChange, this); });
    QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { Fire(OnChange, this); });
}

void TComboBox::SetItemIndex(int i) { combo_->setCurrentIndex(i); }

void TComboBox::SetText(const QString& text) { combo_->setEditText(text); }
