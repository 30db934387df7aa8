#pragma once

#include "skin_set.h"

#include <QImage>

// A picture of the window as users will see it, in three views (playlist,
// control panel, station list), with stand-ins for the drawn controls;
// only for looking at the skin, never shipped.
namespace skingen {

QImage composePreview(const std::vector<SkinPicture>& set);

}  // namespace skingen
