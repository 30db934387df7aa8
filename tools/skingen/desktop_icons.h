#pragma once

#include <QString>

// The program's icon for the desktop's icon theme: the PNG sizes desktops
// ask for and a scalable one, in the hicolor layout
// (<folder>/<N>x<N>/apps/<name>.png, <folder>/scalable/apps/<name>.svg).
namespace skingen {

inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool writeDesktopIcons(const QString& folder, const QString& name, QString* error);

}  // namespace skingen
