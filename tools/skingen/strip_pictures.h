#pragma once

#include <QImage>

// Pictures that sit on the skin-blue strips: title-strip buttons, the state
// indicator, the continuous-play switch and the station symbol.
namespace skingen {

enum class StateLook { Play, Pause, Stop, BufferFilled, BufferLow, Connecting };

QImage closeButton(bool hot);           // 8 x 7
QImage minimiseButton(bool hot);        // 8 x 7
QImage stateIndicator(StateLook look);  // 8 x 7
QImage loopSwitch(bool on);             // 19 x 10
QImage stationSymbol();                 // 15 x 15

}  // namespace skingen
