/*
 * Wraps Qt menus and actions so that a chosen action reaches its item's OnClick. An item makes its
 * action at once but belongs to a menu only after Add, which also makes the receiver its parent.
 * Opening a popup menu first refreshes the item pictures; painting it draws the items, then hands
 * the margin strip to OnDrawMargin.
 */
#include "menu.h"

#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QStyle>

#include "error_report.h"
#include "plain_text.h"

namespace {

// A QMenu whose owner paints a strip along its left side over the items.
class MarginMenu : public QMenu {
public:
    explicit MarginMenu(TPopupMenu* owner) : owner_(owner) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        QMenu::paintEvent(e);
        if (!owner_ || owner_->MarginWidth() <= 0) return;
        QPainter p(this);
        owner_->PaintMargin(p);
    }

private:
    // The menu is deleted by deleteLater and can outlive its owner for a while; the pointer is
    // null by then and the strip is skipped.
    QPointer<TPopupMenu> owner_;
};

void SetBold(QAction* action, bool bold) {
    QFont f = action->font();
    f.setBold(bold);
    action->setFont(f);
}

}  // namespace

TMenuItem::TMenuItem(QObject* owner, const QString& caption)
    : QObject(owner), caption_(caption), action_(new QAction(this)) {
    // A separator's text would be drawn as a section title.
    action_->setSeparator(IsSeparator());
    if (!IsSeparator()) action_->setText(MenuText(caption));
    QObject::connect(action_, &QAction::triggered, this, [this] {
        // Qt toggles a checkable action before it reports the trigger.
        action_->setChecked(checked_);
        // Runs after the tick is put back, so a SetChecked made by the handler stands.
        Click();
    });
}

void TMenuItem::SetCaption(const QString& caption) {
    caption_ = caption;
    if (IsSeparator()) return;
    // The tab makes QMenu show the shortcut in a column of its own.
    action_->setText(shortcut_.isEmpty() ? MenuText(caption) : MenuText(caption) + '\t' + shortcut_);
}

void TMenuItem::SetChecked(bool v) {
    checked_ = v;
    // A tick only while ticked: a checkable action shows an empty box when
    // unticked, which no item of these menus had before it was ticked.
    action_->setCheckable(v);
    action_->setChecked(v);
}

void TMenuItem::SetShortCutText(const QString& text) {
    shortcut_ = text;
    SetCaption(caption_);
}

// The mark lives in the QMenu, which holds one default action at most; an item not yet added is
// never the default.
bool TMenuItem::Default() const { return parentMenu_ && parentMenu_->defaultAction() == action_; }

// Has no effect before the item is added to a menu. Bold is set on the action's own font, so the
// previous holder must be reset by hand.
void TMenuItem::SetDefault(bool v) {
    if (!parentMenu_) return;
    QAction* current = parentMenu_->defaultAction();
    if (v) {
        if (current && current != action_) SetBold(current, false);
        parentMenu_->setDefaultAction(action_);
        SetBold(action_, true);
    } else if (current == action_) {
        parentMenu_->setDefaultAction(nullptr);
        SetBold(action_, false);
    }
}

void TMenuItem::SetIcon(const TPicture& picture) {
    action_->setIcon(picture.Empty() ? QIcon() : QIcon(QPixmap::fromImage(picture.Bitmap())));
}

TMenuItem* TMenuItem::Add(TMenuItem* child) {
    if (!submenu_) {
        // Made with the first child and without a parent, hence the deletion tied to this item's
        // end.
        submenu_ = new QMenu();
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
    // QMenu does not take ownership; the action stays a child of its item and leaves the menu when
    // the item is deleted.
    menu->addAction(action_);
}

void TMenuItem::Click() { Fire(OnClick, this); }

TPopupMenu::TPopupMenu(QObject* owner, QMenu* menu) : QObject(owner), menu_(menu ? menu : new MarginMenu(this)) {
    // A menu that has a parent is left to that parent; one without is deleted along with this
    // object.
    if (!menu_->parent()) QObject::connect(this, &QObject::destroyed, menu_, &QObject::deleteLater);
    QObject::connect(menu_, &QMenu::aboutToShow, this, [this] { UpdateImages(); });
}

TMenuItem* TPopupMenu::Add(TMenuItem* item) {
    item->setParent(this);
    item->AttachTo(menu_);
    items_.push_back(item);
    return item;
}

TMenuItem* TPopupMenu::DefaultItem() const {
    for (TMenuItem* item : items_)
        if (item->Default()) return item;
    return nullptr;
}

void TPopupMenu::UpdateImages() {
    // Without a handler, icons given through SetIcon stay; with one, each opening replaces them,
    // and a null Images clears them.
    if (!OnGetImageIndex) return;
    for (TMenuItem* item : items_) {
        if (item->IsSeparator()) continue;
        int index = -1;
        Fire(OnGetImageIndex, this, item, index);
        item->SetIcon(Images ? Images->Get(index) : TPicture());
    }
}

void TPopupMenu::SetMarginWidth(int width) {
    marginWidth_ = width;
    // The items start right of the strip.
    menu_->setContentsMargins(width, 0, 0, 0);
}

QRect TPopupMenu::MarginRect() const {
    const int frame = menu_->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu_);
    // With a frame of 1, a margin of 20 and a menu 200 high this is (1, 1, 20, 198).
    return QRect(frame, frame, marginWidth_, menu_->height() - 2 * frame);
}

void TPopupMenu::PaintMargin(QPainter& painter) {
    const QRect r = MarginRect();
    // Keeps the clip and whatever the handler changes on the painter from outlasting this call.
    painter.save();
    painter.setClipRect(r);
    Fire(OnDrawMargin, this, painter, r);
    painter.restore();
}

void TPopupMenu::Popup(int x, int y) { menu_->popup(QPoint(x, y)); }

void DrawMarginGradient(QPainter& canvas, const QRect& rect, TColor top, TColor bottom, int bands,
                        const QPalette& palette) {
    const QColor from = ToQColor(top);
    const QColor to = ToQColor(bottom);
    const int right = rect.left() + rect.width();
    const int gradientWidth = rect.width() - 2;
    // Dividing by bands - 1 lets the last band reach the bottom colour: three bands from 0 to 255
    // give 0, 127, 255. A single band would divide by zero, so it uses 1 and shows the top colour.
    const int last = bands > 1 ? bands - 1 : 1;
    for (int i = 0; i < bands; ++i) {
        const int y0 = rect.top() + rect.height() * i / bands;
        // Computed as the next band's y0, so rounding leaves no gap: height 100 in three bands
        // gives 33, 33 and 34 rows.
        const int y1 = rect.top() + rect.height() * (i + 1) / bands;
        const QColor c(from.red() + (to.red() - from.red()) * i / last,
                       from.green() + (to.green() - from.green()) * i / last,
                       from.blue() + (to.blue() - from.blue()) * i / last);
        canvas.fillRect(QRect(rect.left(), y0, gradientWidth, y1 - y0), c);
    }
    canvas.fillRect(QRect(right - 2, rect.top(), 1, rect.height()), palette.color(QPalette::Dark));
    canvas.fillRect(QRect(right - 1, rect.top(), 1, rect.height()), palette.color(QPalette::Light));
}
