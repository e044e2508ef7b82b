// The screen as a plain indexed pixel buffer, and a painter that draws on it.
//
// Everything the program draws goes through Painter, so a test can paint into
// a Framebuffer of its own and read the pixels back without any window.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

// A new buffer is all black and counts as changed, so its first picture is
// shown. Every byte of a new buffer is zero: one of static storage starts out
// in zeroed pages the program never writes at start-up, and a process that
// draws nothing never touches them.
class Framebuffer {
public:
    constexpr Framebuffer() = default;

    int width() const { return screenWidth; }
    int height() const { return screenHeight; }

    // Out-of-screen reads give 0 and out-of-screen writes are dropped.
    int get(int x, int y) const;
    void set(int x, int y, int c);
    // Pixels x0 to x1 of row y, both included, as far as they lie on the
    // screen: the same pixels and the same changed() as set() on each.
    void fillSpan(int y, int x0, int x1, int c);
    void clear(int c = 0);

    const uint8_t* data() const { return pixels; }

    // Raised when a pixel's value actually changes, lowered by the back end
    // once that change is on the screen. Writing a pixel its own colour does
    // not raise it, so a redraw of an unchanged picture costs no frame.
    bool changed() const { return !shown; }
    void markShown() { shown = true; }

private:
    uint8_t pixels[screenWidth * screenHeight] = {};
    bool shown = false;  // kept the other way round, so a new buffer is all zero
};

struct ClipRect {
    int left = 0, top = 0, right = screenWidth - 1, bottom = screenHeight - 1;
};

// A small painter in the manner of the classic 16-colour graphics libraries:
// a current colour for outlines and text, a solid fill colour, and a clip
// rectangle. Coordinates are always screen coordinates.
class Painter {
public:
    explicit Painter(Framebuffer& target) : fb(&target) {}

    Framebuffer& target() { return *fb; }

    void setColor(int c) { color = c & 15; }
    int getColor() const { return color; }
    void setFillStyle(int pattern, int c);
    int getFillColor() const { return fillColor; }
    // clip != 0 restricts later drawing to the rectangle; 0 leaves only the
    // screen's own edges. The origin never moves.
    void setViewport(int left, int top, int right, int bottom, int clip);
    ClipRect clipRect() const { return clip; }

    void putPixel(int x, int y, int c);
    int getPixel(int x, int y) const { return fb->get(x, y); }
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int left, int top, int right, int bottom);
    void bar(int left, int top, int right, int bottom);
    void arc(int x, int y, int startAngle, int endAngle, int radius);
    void circle(int x, int y, int radius);
    void pieSlice(int x, int y, int startAngle, int endAngle, int radius);
    void floodFill(int x, int y, int border);
    void outText(int x, int y, const char* s);
    int textWidth(const char* s) const;
    int textHeight(const char* s) const;

    // A saved image holds its width and height and then its pixels.
    static std::size_t imageSize(int left, int top, int right, int bottom);
    void getImage(int left, int top, int right, int bottom, void* buf) const;
    void putImage(int left, int top, const void* buf, int op);

private:
    void plot(int x, int y, int c);

    Framebuffer* fb;
    int color = 15;
    int fillColor = 15;
    ClipRect clip;
};
