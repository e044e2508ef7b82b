/*
 * Passes each drawing call to the platform's one Painter and joins painter, screen and back end
 * when graphics start and stop. No state is held here: initgraph() sets graphicsOn, closegraph()
 * lowers it and graphresult() reports it.
 */
#include "platform/graphics.h"

#include "platform/platform.h"

namespace {

constexpr int autoDetect = 0;
constexpr int vgaDriver = 9;
constexpr int vgaHighMode = 2;

Painter& painter() { return platform().painter; }

}  // namespace

// There is one display, so detection always finds the 640 x 480 16-colour
// mode; the driver path is not needed.
void initgraph(int* graphDriver, int* graphMode, const char*) {
    Platform& p = platform();
    // A fresh painter brings back colour 15, the full-screen clip and enabled drawing, so no
    // earlier setting carries over.
    p.painter = Painter(p.screen);
    p.screen.clear(0);
    // Having no back end counts as success; drawing then just stays in memory.
    p.graphicsOn = !p.backend || p.backend->open(p.screen);
    // A driver the caller chose explicitly is kept, but the mode is overwritten regardless.
    if (graphDriver && *graphDriver == autoDetect) *graphDriver = vgaDriver;
    if (graphMode) *graphMode = vgaHighMode;
}

void closegraph() {
    Platform& p = platform();
    // Runs even if open() returned false, as graphicsOn is not consulted.
    if (p.backend) p.backend->close();
    p.graphicsOn = false;
}

int graphresult() { return platform().graphicsOn ? 0 : -1; }

int getmaxx() { return platform().screen.width() - 1; }
int getmaxy() { return platform().screen.height() - 1; }

void setcolor(int c) { painter().setColor(c); }
int getcolor() { return painter().getColor(); }
void setfillstyle(int pattern, int c) { painter().setFillStyle(pattern, c); }
void setviewport(int left, int top, int right, int bottom, int clip) {
    painter().setViewport(left, top, right, bottom, clip);
}

void line(int x1, int y1, int x2, int y2) { painter().line(x1, y1, x2, y2); }
void rectangle(int left, int top, int right, int bottom) { painter().rectangle(left, top, right, bottom); }
void bar(int left, int top, int right, int bottom) { painter().bar(left, top, right, bottom); }
void arc(int x, int y, int startAngle, int endAngle, int radius) { painter().arc(x, y, startAngle, endAngle, radius); }
void circle(int x, int y, int radius) { painter().circle(x, y, radius); }
void pieslice(int x, int y, int startAngle, int endAngle, int radius) {
    painter().pieSlice(x, y, startAngle, endAngle, radius);
}
void floodfill(int x, int y, int border) { painter().floodFill(x, y, border); }
void putpixel(int x, int y, int c) { painter().putPixel(x, y, c); }
int getpixel(int x, int y) { return painter().getPixel(x, y); }

void outtextxy(int x, int y, const char* s) { painter().outText(x, y, s); }
int textwidth(const char* s) { return painter().textWidth(s); }
int textheight(const char* s) { return painter().textHeight(s); }

// Gives 0 for a side above 65535; the largest other result, 4 + 65535 * 65535, still fits 32 bits.
unsigned imagesize(int left, int top, int right, int bottom) {
    return static_cast<unsigned>(Painter::imageSize(left, top, right, bottom));
}
// buf must hold imagesize() bytes for the same corners.
void getimage(int left, int top, int right, int bottom, void* buf) {
    painter().getImage(left, top, right, bottom, buf);
}
// With op 1 (XOR), putting the same image twice restores the screen: 14 ^ 5 = 11, 11 ^ 5 = 14.
void putimage(int left, int top, const void* buf, int op) { painter().putImage(left, top, buf, op); }
