#pragma once

#include <QImage>

// The pictures of the two bitmap bars and the knobs of the level sliders.
namespace skingen {

enum class ThumbLook { Normal, Hot, Pressed };

QImage barThumb(ThumbLook look);  // 10 x 16, olive outside the thumb
QImage seekTrack();               // 246 x 16
QImage volumeTrack();             // 73 x 16
QImage levelKnobVertical();       // 14 x 8, knob of vertical level sliders
QImage levelKnobHorizontal();     // 8 x 14, knob of horizontal level sliders

}  // namespace skingen
