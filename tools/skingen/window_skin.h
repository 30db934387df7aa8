#pragma once

#include <QImage>

// The two halves of the window's background, drawn as one 270 x 317 plate
// so that the brushing and the gradient run on across the seam.
namespace skingen {

inline constexpr int kWindowWidth = 270;
inline constexpr int kWindowHeight = 317;
inline constexpr int kUpperHeight = 117;

QImage windowPlate();
QImage upperHalf();  // rows 0..116 of the plate
QImage lowerHalf();  // rows 117..316 of the plate

}  // namespace skingen
