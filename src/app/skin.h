#pragma once
// The skin's pictures, compiled into the program.
#include "widgets/picture.h"

// The picture of that name (its file name in assets/skin without ".png");
// an empty picture if there is none.
TPicture SkinPicture(const char* name, bool transparent = false);
