#include "font.h"

QString InstalledFace(const QString& name) {
    // All three Windows faces the skin uses are sans faces of one metric
    // family on this platform.
    if (name == "MS Sans Serif" || name == "Microsoft Sans Serif" || name == "Arial" || name == "Tahoma")
        return "Liberation Sans";
    return name;
}

QFont TFont::ToQFont() const {
    QFont f(InstalledFace(Name));
    f.setPixelSize(Height > 0 ? Height : 1);
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
