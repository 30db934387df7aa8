#pragma once
// TRxTrayIcon: the notification-area icon with a hint and a menu. A left
// press is a click; the second press of a double click runs the menu's
// default item after OnDblClick; a right press opens the menu.
#include <QSystemTrayIcon>

#include "events.h"
#include "menu.h"
#include "picture.h"

class TRxTrayIcon : public QObject {
public:
    explicit TRxTrayIcon(QObject* owner);

    QString Hint() const { return hint_; }
    void SetHint(const QString& text);
    void SetIcon(const QIcon& icon) { icon_.setIcon(icon); }
    // Shown in a tray; never true while the desktop has none. An active icon
    // appears by itself when a tray starts later.
    bool Active() const { return icon_.isVisible() && QSystemTrayIcon::isSystemTrayAvailable(); }
    void SetActive(bool v) { icon_.setVisible(v); }
    TPopupMenu* PopupMenu = nullptr;
    QSystemTrayIcon& Icon() { return icon_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

private:
    QSystemTrayIcon icon_;
    QString hint_;
};
