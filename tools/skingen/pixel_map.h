#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <map>
#include <string>
#include <vector>

namespace skingen {

// Tiny pictures are drawn pixel by pixel from rows of characters; each
// character names a colour in the legend, and characters missing from the
// legend leave the pixel as it is.
using Legend = std::map<char, QColor>;
using PixelRows = std::vector<std::string>;

void drawPixelMap(QImage& img, QPoint origin, const PixelRows& rows, const Legend& legend);

// The rows mirrored left to right (for pictures that come in both directions).
PixelRows mirrored(PixelRows rows);

}  // namespace skingen
