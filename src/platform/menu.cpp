/*
 * Wraps QAction and QMenu as menu items and popup menus. Adding an item puts its action into the
 * menu's QMenu, and a triggered action fires the item's OnClick.
 */
#include "menu.h"

#include <QImage>
#include <QPixmap>

#include "error_report.h"

TMenuItem::TMenuItem(QObject* owner, const QString& caption)
    : QObject(owner), caption_(caption), action_(new QAction(this)) {
    action_->setSeparator(IsSeparator());
    action_->setText(caption);
    QObject::connect(action_, &QAction::triggered, this, [this] { Click(); });
}

void TMenuItem::SetCaption(const QString& caption) {
    caption_ = caption;
    // Qt shows what follows the tab in the shortcut column; caption_ is kept without it, so the
    // text can be rebuilt when either part changes.
    action_->setText(shortcut_.isEmpty() ? caption : caption + '\t' + shortcut_);
}

void TMenuItem::SetChecked(bool v) {
    // Qt ignores a check on an action that is not checkable, so this comes first. Once checkable,
    // an item stays so.
    action_->setCheckable(v || action_->isCheckable());
    action_->setChecked(v);
}

void TMenuItem::SetShortCutText(const QString& text) {
    shortcut_ = text;
    SetCaption(caption_);
}

bool TMenuItem::Default() const { return parentMenu_ && parentMenu_->defaultAction() == action_; }

// The mark belongs to the menu, so this does nothing until the item has been added to one.
void TMenuItem::SetDefault(bool v) {
    if (!parentMenu_) return;
    if (v)
        parentMenu_->setDefaultAction(action_);
    else if (parentMenu_->defaultAction() == action_)
        parentMenu_->setDefaultAction(nullptr);
}

void TMenuItem::SetIcon(const TPicture& picture) {
    action_->setIcon(picture.Empty() ? QIcon() : QIcon(QPixmap::fromImage(picture.Bitmap())));
}

TMenuItem* TMenuItem::Add(TMenuItem* child) {
    if (!submenu_) {
        submenu_ = new QMenu();
        // The submenu has no parent to delete it, so it goes when the item does.
        QObject::connect(this, &QObject::destroyed, submenu_, &QObject::deleteLater);
        action_->setMenu(submenu_);
    }
    child->setParent(this);
    child->AttachTo(submenu_);
    items_.push_back(child);
    return child;
}

void TMenuItem::AttachTo(QMenu* menu) {
    parentMenu_ = menu;
    menu->addAction(action_);
}

void TMenuItem::Click() { Fire(OnClick, this); }

TPopupMenu::TPopupMenu(QObject* owner, QMenu* menu) : QObject(owner), menu_(menu ? menu : new QMenu()) {
    // A menu without a parent is deleted along with this object, even one that was passed in.
    if (!menu_->parent()) QObject::connect(this, &QObject::destroyed, menu_, &QObject::deleteLater);
}

TMenuItem* TPopupMenu::Add(TMenuItem* item) {
    item->setParent(this);
    item->AttachTo(menu_);
    items_.push_back(item);
    return item;
}

void TPopupMenu::Popup(int x, int y) { menu_->popup(QPoint(x, y)); }
