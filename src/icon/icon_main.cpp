// logicpad-icon: draws the program's icon, a NAND gate on the editor's dot
// grid, with the editor's own figure code, and writes it as a PNG of 32, 64
// or 128 pixels a side. The larger sizes repeat each pixel of the 32-pixel
// picture, so all three show the same figure, as sharp as the editor draws it.
// The web page's icons of 192 and 512 pixels are maskable: the launcher
// crops them to its own shape, keeping only a circle of 80 % of the side,
// so the same figure sits in the middle of a 64-pixel picture of grid
// (its corners 23 pixels from the middle, inside that circle's 25.6).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include "digital/gate.h"
#include "files/atomic_write.h"
#include "platform/graphics.h"
#include "platform/headless/png_io.h"
#include "platform/platform.h"

namespace {

constexpr int side = 32;   // the picture as drawn, before enlarging
constexpr int left = 100;  // where on the screen it is drawn
constexpr int top = 100;
constexpr int gridStep = 10;  // the work area's dot spacing
constexpr int gridColour = 4;
// The grid round the figure of a maskable icon, on every side.
constexpr int maskMargin = 16;
constexpr int maskableSizes[] = {192, 512};

bool onGrid(int at, int from) { return (at - from - 1) % gridStep == 0; }

// The figure, and the grid `margin` pixels beyond it on every side, in
// step with the figure's own dots.
void drawIcon(int margin) {
    resetPlatform(nullptr);
    for (int x = left - margin; x < left + side + margin; ++x)
        for (int y = top - margin; y < top + side + margin; ++y)
            if (onGrid(x, left - 2 * gridStep) && onGrid(y, top - 2 * gridStep)) putpixel(x, y, gridColour);
    Nand gate(2);
    gate.setPosition(left + 20, top + 16);
    gate.draw(1);
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    bool maskable = false;
    for (int m : maskableSizes) maskable = maskable || size == m;
    if (size != side && size != 2 * side && size != 4 * side && !maskable) {
        std::fputs("usage: logicpad-icon 32|64|128|192|512 OUT.png\n", stderr);
        return 2;
    }
    const int margin = maskable ? maskMargin : 0, whole = side + 2 * margin;
    drawIcon(margin);
    std::string bytes, why = "the PNG library refused it";
    if (!encodePngPart(platform().screen, left - margin, top - margin, whole, whole, size / whole, bytes) ||
        !writeOutputFile(argv[2], bytes, why)) {
        std::fprintf(stderr, "logicpad-icon: %s could not be written (%s)\n", argv[2], why.c_str());
        return 1;
    }
    return 0;
}
