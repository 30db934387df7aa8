#pragma once
// TMenuItem and TPopupMenu on QMenu/QAction. A submenu is an item with
// items of its own; the default item of a menu is drawn bold.
#include <QAction>
#include <QMenu>
#include <QObject>
#include <vector>

#include "events.h"
#include "image_list.h"

class TPopupMenu;

class TMenuItem : public QObject {
public:
    // A separator when caption is "-".
    TMenuItem(QObject* owner, const QString& caption);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int Tag() const { return tag_; }
    void SetTag(int v) { tag_ = v; }
    bool Checked() const { return action_->isChecked(); }
    void SetChecked(bool v);
    // Shown beside the caption only; the key combination does nothing here.
    QString ShortCutText() const { return shortcut_; }
    void SetShortCutText(const QString& text);
    bool Default() const;
    // Taking the mark takes it from any other item of the same menu;
    // clearing it leaves the menu without a default item.
    void SetDefault(bool v);
    void SetIcon(const TPicture& picture);

    bool IsSeparator() const { return caption_ == "-"; }
    TMenuItem* Add(TMenuItem* child);
    const std::vector<TMenuItem*>& Items() const { return items_; }
    QAction* Action() { return action_; }
    QMenu* SubMenu() { return submenu_; }

    // The menu command: runs OnClick through the error report.
    void Click();

    TNotifyEvent OnClick;

private:
    friend class TPopupMenu;
    void AttachTo(QMenu* menu);

    QString caption_;
    QString shortcut_;
    int tag_ = 0;
    QAction* action_;
    QMenu* parentMenu_ = nullptr;
    QMenu* submenu_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TPopupMenu : public QObject {
public:
    explicit TPopupMenu(QObject* owner, QMenu* menu = nullptr);

    TMenuItem* Add(TMenuItem* item);
    const std::vector<TMenuItem*>& Items() const { return items_; }
    QMenu* Menu() { return menu_; }
    TImageList* Images = nullptr;

    // Opens the menu at a screen position.
    void Popup(int x, int y);

private:
    QMenu* menu_;
    std::vector<TMenuItem*> items_;
};
