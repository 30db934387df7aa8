/*
 * Turns rows of characters into pixels through the bounds-checked setPixel, so a map may hang over
 * the image's edge.
 */
#include "pixel_map.h"

#include "painting.h"

#include <algorithm>

namespace skingen {

void drawPixelMap(QImage& img, QPoint origin, const PixelRows& rows, const Legend& legend) {
    int y = origin.y();
    for (const std::string& row : rows) {
        int x = origin.x();
        for (char ch : row) {
            if (const auto it = legend.find(ch); it != legend.end()) setPixel(img, x, y, it->second);
            // Cells without a colour still take up their column.
            ++x;
        }
        ++y;
    }
}

PixelRows mirrored(PixelRows rows) {
    for (std::string& row : rows) std::reverse(row.begin(), row.end());
    return rows;
}

}  // namespace skingen
