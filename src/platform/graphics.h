// The graphics operations the program draws with, in the shape of the classic
// 16-colour graphics library: one screen, a current colour, a fill style and
// a viewport whose origin is always the screen's top left.
//
// They all act on the platform's one screen (platform.h); the window or the
// headless back end shows or snaps it.
#pragma once

#include <cstddef>

#include "platform/vga_palette.h"

void initgraph(int* graphDriver, int* graphMode, const char* driverPath);
void closegraph();
// 0 when graphics mode was entered, negative when the screen could not be
// had (no display, say).
int graphresult();

int getmaxx();
int getmaxy();

void setcolor(int c);
int getcolor();
// The one fill pattern the program uses: every pixel in the fill colour.
constexpr int solidFill = 1;
void setfillstyle(int pattern, int c);
void setviewport(int left, int top, int right, int bottom, int clip);

void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void arc(int x, int y, int startAngle, int endAngle, int radius);
void circle(int x, int y, int radius);
void pieslice(int x, int y, int startAngle, int endAngle, int radius);
void floodfill(int x, int y, int border);
void putpixel(int x, int y, int c);
int getpixel(int x, int y);

void outtextxy(int x, int y, const char* s);
int textwidth(const char* s);
int textheight(const char* s);

unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* buf);
void putimage(int left, int top, const void* buf, int op);
