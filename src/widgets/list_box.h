#pragma once
// TListBox: rows of text, each with an optional attached picture, one row
// selectable. Backed by a model and a uniform-height view, so it stays fast
// with a hundred thousand rows.
#include <QAbstractListModel>
#include <QImage>
#include <QListView>
#include <vector>

#include "control.h"

class TListBoxModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int Count() const { return int(texts_.size()); }
    const QString& Text(int i) const { return texts_[size_t(i)]; }
    void SetText(int i, const QString& text);
    const QImage& Object(int i) const { return objects_[size_t(i)]; }
    void Add(const QString& text, const QImage& object = QImage());
    void AddMany(const QStringList& texts);
    void Delete(int i);
    void Clear();

private:
    std::vector<QString> texts_;
    std::vector<QImage> objects_;
};

class TListBox : public TControl {
public:
    explicit TListBox(QWidget* parent);

    TListBoxModel& Items() { return model_; }
    const TListBoxModel& Items() const { return model_; }
    // Shows the rows of a model that lives elsewhere instead of Items().
    void ShowModel(QAbstractItemModel* model);
    int Count() const { return view_->model()->rowCount(); }

    // The selected row, -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int h);
    // The model's ROLE gives a second text for each row, drawn at its right
    // edge (a track's length); the row's own text gives way to it.
    void SetRightTextRole(int role);
    void SetBorderless(bool v);

    QListView* View() { return view_; }

protected:
    void FontChanged() override;
    void ColorChanged() override { ApplyLook(); }
    void CursorChanged() override { ApplyLook(); }
    void ScaleChanged() override;
    void resizeEvent(QResizeEvent*) override;

private:
    void ApplyLook();

    TListBoxModel model_;
    QListView* view_;
    int itemHeight_ = 13;
    int rightTextRole_ = -1;
};

// The stream information list: the same rows of text.
// The stream information list: the same rows of text, scrolled sideways
// when a line is longer than the box.
class TTextListBox : public TListBox {
public:
    explicit TTextListBox(QWidget* parent) : TListBox(parent) {
        View()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
};
