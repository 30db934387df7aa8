#pragma once

#include <QImage>
#include <QString>

// Pictures on the gray screw panels of the control view: the preset
// buttons, the equalizer curve's background, the balance steps and mute.
namespace skingen {

enum class StepLook { Normal, Hot, Pressed };
enum class StepDirection { Left, Right };

QImage presetPlate(bool chosen);                     // 25 x 15
QImage equalizerBackground();                        // 150 x 32
QImage equalizerFirstLook();                         // 150 x 32, the flat curve on the background
QImage balanceStep(StepDirection d, StepLook look);  // 12 x 11
QImage muteButton(bool muted);                       // 25 x 15

// The curve's y for a band value, the mapping the curve redraw uses.
int equalizerY(int value);

}  // namespace skingen
