#include "list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>

int TListBoxModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant TListBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) return {};
    // Rows show their text only; an attached object is carried, not drawn.
    if (role == Qt::DisplayRole) return texts_[size_t(index.row())];
    return {};
}

void TListBoxModel::SetText(int i, const QString& text) {
    texts_[size_t(i)] = text;
    emit dataChanged(index(i), index(i));
}

void TListBoxModel::Add(const QString& text, const QImage& object) {
    beginInsertRows(QModelIndex(), Count(), Count());
    texts_.push_back(text);
    objects_.push_back(object);
    endInsertRows();
}

void TListBoxModel::AddMany(const QStringList& texts) {
    if (texts.isEmpty()) return;
    beginInsertRows(QModelIndex(), Count(), Count() + int(texts.size()) - 1);
    texts_.insert(texts_.end(), texts.begin(), texts.end());
    objects_.resize(texts_.size());
    endInsertRows();
}

void TListBoxModel::Delete(int i) {
    beginRemoveRows(QModelIndex(), i, i);
    texts_.erase(texts_.begin() + i);
    objects_.erase(objects_.begin() + i);
    endRemoveRows();
}

void TListBoxModel::Clear() {
    beginResetModel();
    texts_.clear();
    objects_.clear();
    endResetModel();
}

namespace {
// Rows exactly as high as the list box asks, whatever the font says, and
// the right-edge text where the model gives one.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(QObject* parent, const TListBox* box, const int* rightTextRole)
        : QStyledItemDelegate(parent), box_(box), rightTextRole_(rightTextRole) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), box_->ItemHeight() * box_->Scale()};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString right = *rightTextRole_ < 0 ? QString() : index.data(*rightTextRole_).toString();
        if (right.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
        const int rightWidth = item.fontMetrics.horizontalAdvance(right) + 2 * margin;
        // Elided here to leave the right edge free; the style then draws it whole.
        item.text =
            item.fontMetrics.elidedText(item.text, item.textElideMode, item.rect.width() - rightWidth - 2 * margin);
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const bool selected = item.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(item.rect.adjusted(0, 0, -margin, 0), Qt::AlignRight | Qt::AlignVCenter, right);
        painter->restore();
    }

private:
    const TListBox* box_;
    const int* rightTextRole_;
};

// The application's style with scroll bars as much wider as the window's
// scale makes the rows beside them.
class ScaledBarStyle : public QProxyStyle {
public:
    explicit ScaledBarStyle(const TListBox* box) : box_(box) {
        // Its base is a copy of the application's style made as its child
        // and named after that style; only designer names mark the window's
        // objects.
        baseStyle()->setObjectName(QString());
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_ScrollBarExtent ? value * box_->Scale() : value;
    }

private:
    const TListBox* box_;
};
}  // namespace

namespace {
// The list box's click follows every change of the selected row by the
// user: a click, a key, or a press on one row released on another.
class RowView : public QListView {
public:
    RowView(QWidget* parent, std::function<void()> userChanged)
        : QListView(parent), userChanged_(std::move(userChanged)) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const int before = currentIndex().row();
        QListView::keyPressEvent(e);
        if (currentIndex().row() != before) userChanged_();
    }
    void mousePressEvent(QMouseEvent* e) override {
        pressedRow_ = indexAt(e->position().toPoint()).row();
        QListView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const int releasedOn = currentIndex().row();
        QListView::mouseReleaseEvent(e);
        // A press and release on one row is a click, reported by clicked().
        if (pressedRow_ >= 0 && releasedOn != pressedRow_ && releasedOn >= 0) userChanged_();
        pressedRow_ = -1;
    }

private:
    std::function<void()> userChanged_;
    int pressedRow_ = -1;
};
}  // namespace

TListBox::TListBox(QWidget* parent) : TControl(parent), view_(new RowView(this, [this] { Click(); })) {
    view_->setModel(&model_);
    view_->setUniformItemSizes(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setItemDelegate(new FixedRowDelegate(view_, this, &rightTextRole_));
    auto* barStyle = new ScaledBarStyle(this);
    barStyle->setParent(view_);
    view_->verticalScrollBar()->setStyle(barStyle);
    view_->horizontalScrollBar()->setStyle(barStyle);
    SetBorderless(true);
    QObject::connect(view_, &QAbstractItemView::clicked, this, [this] { Click(); });
    QObject::connect(view_, &QAbstractItemView::doubleClicked, this, [this] { DblClick(); });
    ApplyLook();
}

void TListBox::ShowModel(QAbstractItemModel* model) {
    QItemSelectionModel* old = view_->selectionModel();
    view_->setModel(model);
    // The view made a new selection model and leaves the old one to us.
    delete old;
}

int TListBox::ItemIndex() const {
    const QModelIndexList sel = view_->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void TListBox::SetItemIndex(int index) {
    if (index < 0 || index >= Count()) {
        view_->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex mi = view_->model()->index(index, 0);
    view_->selectionModel()->setCurrentIndex(mi, QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(mi);
}

void TListBox::SetItemHeight(int h) {
    itemHeight_ = h;
    view_->reset();
}

void TListBox::SetRightTextRole(int role) {
    rightTextRole_ = role;
    view_->viewport()->update();
}

void TListBox::SetBorderless(bool v) { view_->setFrameShape(v ? QFrame::NoFrame : QFrame::StyledPanel); }

void TListBox::FontChanged() {
    TControl::FontChanged();
    ApplyLook();
}

void TListBox::ScaleChanged() {
    // The rows are laid out again at their new height and the scroll bars
    // at their new width; the selection and the current row stay.
    ApplyLook();
    for (QScrollBar* bar : {view_->verticalScrollBar(), view_->horizontalScrollBar()}) bar->updateGeometry();
    view_->doItemsLayout();
}

void TListBox::ApplyLook() {
    view_->setFont(DrawnFont());
    QPalette pal = view_->palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    pal.setColor(QPalette::Text, ToQColor(FontColor()));
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    view_->setPalette(pal);
    view_->viewport()->setCursor(ToCursorShape(Cursor()));
}

void TListBox::resizeEvent(QResizeEvent*) { view_->setGeometry(rect()); }
