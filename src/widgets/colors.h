/*
 * Packs red, green and blue into one integer, names the common colours, and converts to and from
 * QColor; alpha is dropped on the way in and opaque on the way out.
 */
#pragma once
// Colours as the settings file stores them: red in the lowest byte.
#include <QColor>
#include <cstdint>

using TColor = int32_t;

// Each part must be 0 to 255, as nothing masks it and a larger one spills into its neighbour.
// clTeal is 128 << 8 | 128 << 16 = 0x808000.
constexpr TColor RGBColor(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clTeal = RGBColor(0, 128, 128);
constexpr TColor clLime = RGBColor(0, 255, 0);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clSilver = RGBColor(192, 192, 192);
constexpr TColor clGray = RGBColor(128, 128, 128);
constexpr TColor clOlive = RGBColor(128, 128, 0);
constexpr TColor clYellow = RGBColor(255, 255, 0);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clSkinBlue = RGBColor(128, 128, 255);

inline QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline TColor FromQColor(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }
