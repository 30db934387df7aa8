/*
 * Escapes text for Qt's tooltips and menus: in a menu "A&B" becomes "A&&B".
 */
#include "plain_text.h"

QString ToolTipHtml(const QString& text) {
    if (text.isEmpty()) return text;
    return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

QString MenuText(const QString& text) {
    QString out = text;
    return out.replace('&', "&&");
}
