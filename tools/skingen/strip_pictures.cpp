/*
 * Draws the small strip pictures from letter maps. Each function fills an image with a ground
 * colour, lets drawPixelMap() paint one pixel per letter in the colour its legend gives, and
 * returns the image by value. The ground is kSkinBlue, the colour windowPlate() gives the strips,
 * so no edge shows; only loopSwitch() has its own dark ground and frame.
 */
#include "strip_pictures.h"

#include "painting.h"
#include "pixel_map.h"

namespace skingen {

namespace {

const QColor kInk(20, 20, 84);  // dark navy, the strip's drawing colour
const QColor kHotInk(255, 255, 255);

}  // namespace

QImage closeButton(bool hot) {
    QImage img = solidImage(8, 7, kSkinBlue);
    // Seven rows of eight letters, matching the image size. '.' has no legend entry, so the ground
    // shows there.
    drawPixelMap(img, {0, 0}, {"XX....XX", ".XX..XX.", "..XXXX..", "...XX...", "..XXXX..", ".XX..XX.", "XX....XX"},
                 {{'X', hot ? kHotInk : kInk}});
    return img;
}

QImage minimiseButton(bool hot) {
    QImage img = solidImage(8, 7, kSkinBlue);
    // The same 8 x 7 size as the close button, with the bar in the bottom two rows.
    drawPixelMap(img, {0, 0}, {"........", "........", "........", "........", "........", "XXXXXXXX", "XXXXXXXX"},
                 {{'X', hot ? kHotInk : kInk}});
    return img;
}

QImage stateIndicator(StateLook look) {
    QImage img = solidImage(8, 7, kSkinBlue);
    const Legend green = {{'O', QColor(0, 72, 0)}, {'G', kLime}, {'d', QColor(0, 36, 0)}};
    const Legend yellow = {{'O', QColor(92, 72, 0)}, {'Y', kYellow}};
    // No default case: a value outside the enum would leave a plain blue picture.
    switch (look) {
    case StateLook::Play:
        drawPixelMap(img, {0, 0}, {".OO.....", ".OGOO...", ".OGGGOO.", ".OGGGGGO", ".OGGGOO.", ".OGOO...", ".OO....."},
                     green);
        break;
    case StateLook::Pause:
        drawPixelMap(img, {0, 0}, {"OOO..OOO", "OYO..OYO", "OYO..OYO", "OYO..OYO", "OYO..OYO", "OYO..OYO", "OOO..OOO"},
                     yellow);
        break;
    case StateLook::Stop:
        // The map leaves column 0 blue, making the square 7 x 7 with a 3 x 3 hole of ground in its
        // middle.
        drawPixelMap(img, {0, 0}, {".RRRRRRR", ".RrrrrrR", ".Rr...rR", ".Rr...rR", ".Rr...rR", ".RrrrrrR", ".RRRRRRR"},
                     {{'R', kRed}, {'r', QColor(110, 0, 0)}});
        break;
    case StateLook::BufferFilled:
        // Lime fills rows 1 to 3 here, but rows 4 and 5 in BufferLow. Both maps cover all 56
        // pixels, so no blue remains.
        drawPixelMap(img, {0, 0}, {"OOOOOOOO", "OGGGGGGO", "OGGGGGGO", "OGGGGGGO", "OddddddO", "OddddddO", "OOOOOOOO"},
                     green);
        break;
    case StateLook::BufferLow:
        drawPixelMap(img, {0, 0}, {"OOOOOOOO", "OddddddO", "OddddddO", "OddddddO", "OGGGGGGO", "OGGGGGGO", "OOOOOOOO"},
                     green);
        break;
    case StateLook::Connecting:
        drawPixelMap(img, {0, 0}, {"....O...", "....OO..", "OOOOOYO.", "OYYYYYYO", "OOOOOYO.", "....OO..", "....O..."},
                     yellow);
        break;
    }
    return img;
}

QImage loopSwitch(bool on) {
    QImage img = solidImage(19, 10, QColor(6, 10, 12));
    const QColor lit = on ? kLime : kTeal;
    // Dark top and left edges against light bottom and right ones make the switch look sunken.
    // Only 'X' depends on the state, so toggling moves nothing.
    drawPixelMap(img, {0, 0},
                 {"DDDDDDDDDDDDDDDDDDD", "D..........X......L", "D...XXXXXXXXX.....L", "D..X.......X..X...L",
                  "D..X...........X..L", "D..X...........X..L", "D...X..X.......X..L", "D.....XXXXXXXXX...L",
                  "D......X..........L", "LLLLLLLLLLLLLLLLLLL"},
                 {{'D', QColor(56, 56, 150)}, {'L', QColor(196, 196, 255)}, {'X', lit}});
    return img;
}

QImage stationSymbol() {
    QImage img = solidImage(15, 15, kSkinBlue);
    // Legend letters are case-sensitive: 'R' is the single bright pixel at (7, 4), 'r' the dark
    // ring around it. The map mirrors about column 7.
    drawPixelMap(img, {0, 0},
                 {"...............", "..w.........w..", ".w..w.....w..w.", ".w.w..rrr..w.w.", ".w.w..rRr..w.w.",
                  ".w..w.rrr.w..w.", "..w...NNN...w..", "......NsN......", ".....NNsNN.....", ".....N.s.N.....",
                  "....NNNsNNN....", "....N..s..N....", "...NNNNsNNNN...", "...N...s...N...", "..NNN.....NNN.."},
                 {{'w', Qt::white}, {'r', QColor(120, 0, 0)}, {'R', kRed}, {'N', kInk}, {'s', QColor(210, 210, 235)}});
    return img;
}

}  // namespace skingen
