#pragma once
// TMenuItem and TPopupMenu on QMenu/QAction. A submenu is an item with
// items of its own; the default item of a menu is drawn bold. A popup menu
// may keep a margin strip along its left side that its owner paints.
#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPainter>
#include <functional>
#include <vector>

#include "colors.h"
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
    // The tick changes only when set: a click does not toggle it.
    bool Checked() const { return checked_; }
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
    bool checked_ = false;
    QAction* action_;
    QMenu* parentMenu_ = nullptr;
    QMenu* submenu_ = nullptr;
    std::vector<TMenuItem*> items_;
};

using TDrawMarginEvent = std::function<void(TObject* Sender, QPainter& Canvas, const QRect& Rect)>;
using TGetImageIndexEvent = std::function<void(TObject* Sender, TMenuItem* Item, int& ImageIndex)>;

class TPopupMenu : public QObject {
public:
    explicit TPopupMenu(QObject* owner, QMenu* menu = nullptr);

    TMenuItem* Add(TMenuItem* item);
    const std::vector<TMenuItem*>& Items() const { return items_; }
    QMenu* Menu() { return menu_; }
    // The item holding the default mark, or none.
    TMenuItem* DefaultItem() const;

    // Pictures of the items, asked through OnGetImageIndex (no picture
    // unless the handler gives an index) each time the menu opens.
    TImageList* Images = nullptr;
    TGetImageIndexEvent OnGetImageIndex;
    void UpdateImages();

    // Width of the left margin strip, 0 for none; OnDrawMargin paints it
    // after the items, clipped to the strip.
    int MarginWidth() const { return marginWidth_; }
    void SetMarginWidth(int width);
    TDrawMarginEvent OnDrawMargin;
    // The strip in the menu's own coordinates: inside the frame, full height.
    QRect MarginRect() const;
    void PaintMargin(QPainter& painter);

    // Opens the menu at a screen position.
    void Popup(int x, int y);

private:
    QMenu* menu_;
    std::vector<TMenuItem*> items_;
    int marginWidth_ = 0;
};

// The margin's standard look: bands from `top` to `bottom` over the columns
// up to right - 3, then the palette's button shadow at right - 2 and its
// button highlight at right - 1 (right is exclusive).
void DrawMarginGradient(QPainter& canvas, const QRect& rect, TColor top, TColor bottom, int bands,
                        const QPalette& palette);
