#pragma once
// Fonts as the program names them. The Windows face names are mapped to
// installed metric-compatible faces so that layout does not depend on
// fontconfig's guesses.
#include <QFont>
#include <QString>

#include "colors.h"

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
    QString Name = "MS Sans Serif";
    int Height = 11;  // character height in pixels
    TColor Color = clTeal;
    unsigned Style = 0;  // TFontStyle bits

    QFont ToQFont() const;
};

// The installed face used for a face name the program asks for.
QString InstalledFace(const QString& name);
