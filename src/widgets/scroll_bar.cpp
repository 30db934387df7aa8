/*
 * Creates the horizontal bar and passes its value changes on to OnChange.
 */
#include "scroll_bar.h"

#include "error_report.h"

TScrollBar::TScrollBar(QWidget* parent) : TControl(parent), bar_(new QScrollBar(Qt::Horizontal, this)) {
    QObject::connect(bar_, &QScrollBar::valueChanged, this, [this] { Fire(OnChange, this); });
}
