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
    // Shown in a tray; never true where the desktop has none.
    bool Active() const { return icon_.isVisible(); }
    void SetActive(bool v) { icon_.setVisible(v && QSystemTrayIcon::isSystemTrayAvailable()); }
    TPopupMenu* PopupMenu = nullptr;
    QSystemTrayIcon& Icon() { return icon_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

private:
    QSystemTrayIcon icon_;
    QString hint_;
};
