#pragma once
// The skin's pictures as pixels, compiled into the program from assets/skin
// by tools/skinpack when it is built.
#include <cstdint>

struct SkinPixels {
    const char* name;  // the picture's file name without ".png"
    int width, height;
    bool alpha;              // premultiplied ARGB; otherwise RGB, alpha 0xff
    const uint32_t* pixels;  // width * height, row after row
};

// Ends with an entry whose name is null.
extern const SkinPixels kSkinPixels[];
