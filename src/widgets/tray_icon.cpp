/*
 * Turns tray activations into the click handlers and the menu, and rebuilds one tooltip from hint
 * and detail when either changes or the export mode is set, as that mode decides the encoding.
 */
#include "tray_icon.h"

#include <QCursor>

#include "error_report.h"
#include "plain_text.h"

TRxTrayIcon::TRxTrayIcon(QObject* owner) : QObject(owner), icon_(this) {
    QObject::connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        switch (r) {
        case QSystemTrayIcon::Trigger: Fire(OnClick, this); break;
        case QSystemTrayIcon::DoubleClick:
            Fire(OnDblClick, this);
            if (PopupMenu)
                if (TMenuItem* item = PopupMenu->DefaultItem()) item->Click();
            break;
        case QSystemTrayIcon::Context:
            if (PopupMenu && !menuExported_) PopupMenu->Popup(QCursor::pos().x(), QCursor::pos().y());
            break;
        default: break;
        }
    });
}

void TRxTrayIcon::SetMenuExported(bool v) {
    menuExported_ = v;
    // Reads PopupMenu only at this call, so the menu has to be assigned before exporting is turned
    // on.
    icon_.setContextMenu(v && PopupMenu ? PopupMenu->Menu() : nullptr);
    SetHint(hint_);
}

// An XEmbed tray shows the hint as Qt's tooltip; a StatusNotifierItem host
// gets it as the item's tooltip title, whose text is HTML.
void TRxTrayIcon::SetHint(const QString& text) {
    hint_ = text;
    ShowToolTip();
}

void TRxTrayIcon::SetHintDetail(const QString& text) {
    detail_ = text;
    ShowToolTip();
}

void TRxTrayIcon::ShowToolTip() {
    const QString text = detail_.isEmpty() ? hint_ : hint_ + "\n" + detail_;
    // Escaping comes before the line break is put in; the other way round the break's own tag
    // would be escaped and shown as text.
    icon_.setToolTip(menuExported_ ? text.toHtmlEscaped().replace('\n', "<br>") : ToolTipHtml(text));
}
