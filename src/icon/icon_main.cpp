// logicpad-icon: draws the program's icon, a NAND gate on the editor's dot
// grid, with the editor's own figure code, and writes it as a PNG of 32, 64
// or 128 pixels a side. The larger sizes repeat each pixel of the 32-pixel
// picture, so all three show the same figure, as sharp as the editor draws it.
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

void drawIcon() {
    resetPlatform(nullptr);
    for (int x = left + 1; x < left + side; x += gridStep)
        for (int y = top + 1; y < top + side; y += gridStep) putpixel(x, y, gridColour);
    Nand gate(2);
    gate.setPosition(left + 20, top + 16);
    gate.draw(1);
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size != side && size != 2 * side && size != 4 * side) {
        std::fputs("usage: logicpad-icon 32|64|128 OUT.png\n", stderr);
        return 2;
    }
    drawIcon();
    std::string bytes, why = "the PNG library refused it";
    if (!encodePngPart(platform().screen, left, top, side, side, size / side, bytes) ||
        !writeOutputFile(argv[2], bytes, why)) {
        std::fprintf(stderr, "logicpad-icon: %s could not be written (%s)\n", argv[2], why.c_str());
        return 1;
    }
    return 0;
}
