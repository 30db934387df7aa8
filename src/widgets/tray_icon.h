#pragma once
// TRxTrayIcon: the notification-area icon with a hint and a menu. A left
// press is a click; the second press of a double click runs the menu's
// default item after OnDblClick; a right press opens the menu. On a tray
// that draws menus itself (a StatusNotifierItem host) the menu is exported
// instead: the same items, states and handlers, drawn by the host.
#include <QSystemTrayIcon>

#include "events.h"
#include "menu.h"
#include "picture.h"

class TRxTrayIcon : public QObject {
public:
    explicit TRxTrayIcon(QObject* owner);

    QString Hint() const { return hint_; }
    void SetHint(const QString& text);
    // A line shown under the hint (what plays); empty for none.
    QString HintDetail() const { return detail_; }
    void SetHintDetail(const QString& text);
    void SetIcon(const QIcon& icon) { icon_.setIcon(icon); }
    // Shown in a tray; never true while the desktop has none. An active icon
    // appears by itself when a tray starts later.
    bool Active() const { return icon_.isVisible() && QSystemTrayIcon::isSystemTrayAvailable(); }
    void SetActive(bool v) { icon_.setVisible(v); }
    TPopupMenu* PopupMenu = nullptr;
    // Hands PopupMenu to the tray to show (set before SetActive), instead of
    // opening it at the pointer; the hint then goes to that tray as HTML.
    void SetMenuExported(bool v);
    bool MenuExported() const { return menuExported_; }
    QSystemTrayIcon& Icon() { return icon_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

private:
    QSystemTrayIcon icon_;
    void ShowToolTip();

    QString hint_;
    QString detail_;
    bool menuExported_ = false;
};
