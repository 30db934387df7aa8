#pragma once

#include <QByteArray>
#include <QImage>

// The program icon and the tray menu's pictures, on transparent ground.
namespace skingen {

inline constexpr int kTrayPictureCount = 18;

QImage programIcon16();  // 16 x 16, drawn in the 16 standard colours
QImage programIcon32();  // 32 x 32, the same design, smoothed
// The program icon at any size: the 16-colour pixel design at 16, the smoothed
// design scaled to the size otherwise; and the smoothed design as SVG.
QImage programIcon(int size);
QByteArray programIconSvg();
QImage trayPicture(int index);  // 16 x 16; index 0..17

}  // namespace skingen
