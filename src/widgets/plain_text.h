#pragma once
// Text that comes from outside (tags, file names, a station's headers and
// titles, reasons that quote them) is shown as its own characters. Labels
// and message boxes are told so; where Qt reads a string as markup by its
// content, the string is given in the form that spells it.
#include <QString>

// For a tooltip, which Qt takes for rich text when it looks like markup:
// always rich text whose characters are the given ones, line breaks and
// runs of spaces kept, unwrapped as a plain tooltip is. Empty stays empty,
// so that no empty tip is shown.
QString ToolTipHtml(const QString& text);

// For a menu item, where "&" marks the next character as the access key.
QString MenuText(const QString& text);
