// Checks shared by the editing tests: pictures of the screen (live or from a
// snap step), the palette's highlight frames, connection markers, message
// boxes, the empty work area, and the pin rule over a kept store view.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "editor/screen_layout.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/headless/png_io.h"
#include "support/session.h"

namespace editing {

// The screen as colour numbers: read from a snap's PNG or from the screen
// the last session left behind.
struct Picture {
    std::vector<uint8_t> px;
    int w = 0, h = 0;

    int at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

inline Picture snapped(const std::string& path) {
    Picture p;
    EXPECT_TRUE(readPng(path, p.px, p.w, p.h)) << "no snap " << path;
    if (p.px.empty()) p = Picture{std::vector<uint8_t>(640 * 480, 255), 640, 480};
    return p;
}

inline Picture screenNow() {
    Picture p;
    p.w = getmaxx() + 1;
    p.h = getmaxy() + 1;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.px.push_back(uint8_t(getpixel(x, y)));
    return p;
}

// Script pieces beyond the common gestures.
inline std::string snapStep(const std::string& path) { return "snap " + path + "\n"; }
inline std::string press(int x, int y, int mask = 1) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\ndown " + std::to_string(mask) + "\n";
}
inline std::string release() { return "up\n"; }
// A drag with any button mask held.
inline std::string dragWith(int x1, int y1, int x2, int y2, int mask) {
    return press(x1, y1, mask) + "move " + std::to_string(x2) + " " + std::to_string(y2) + "\n" + release();
}

inline std::string repeated(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += line;
    return s;
}

// How many pixels of the rectangle's outline are not `colour`.
inline int outlineMisses(const Picture& p, int x1, int y1, int x2, int y2, int colour) {
    int misses = 0;
    for (int x = x1; x <= x2; ++x) misses += (p.at(x, y1) != colour) + (p.at(x, y2) != colour);
    for (int y = y1 + 1; y < y2; ++y) misses += (p.at(x1, y) != colour) + (p.at(x2, y) != colour);
    return misses;
}

// The highlight frame of sample i is wholly in `colour`.
inline bool frameIs(const Picture& p, int i, int colour) {
    const LayoutBox f = standardLayout.sampleFrame(i);
    return outlineMisses(p, f.left, f.top, f.right, f.bottom, colour) == 0;
}

// The first pixel at which the message box for `text` differs from what the
// box must look like: blue border, black inside, the text in red 10 pixels
// in, centred on the screen. Empty when the box is there and says `text`.
inline std::string messageBoxDifference(const Picture& p, const std::string& text) {
    Framebuffer fb;
    fb.clear(0);
    Painter painter(fb);
    int w = painter.textWidth(text.c_str()) + 20, h = painter.textHeight(text.c_str()) + 20;
    int x = (639 - w) / 2, y = (479 - h) / 2;
    painter.setColor(1);
    painter.rectangle(x, y, x + w, y + h);
    painter.setColor(4);
    painter.outText(x + 10, y + 10, text.c_str());
    for (int j = y; j <= y + h; ++j)
        for (int i = x; i <= x + w; ++i)
            if (p.at(i, j) != fb.get(i, j))
                return "(" + std::to_string(i) + "," + std::to_string(j) + ") is " + std::to_string(p.at(i, j));
    return "";
}

// A message box of one line of `chars` characters has its blue border where
// its width puts it, centred on the 640 x 480 screen.
inline bool messageBoxShown(const Picture& p, int chars) {
    int w = 8 * chars + 20;
    int x = (639 - w) / 2, y = (479 - 28) / 2;
    return outlineMisses(p, x, y, x + w, y + 28, 1) == 0;
}

// The number dialog's left border column.
inline bool numberDialogShown(const Picture& p) {
    for (int y = 224; y <= 254; ++y)
        if (p.at(194, y) != 1) return false;
    return true;
}

// A whole 3 x 3 red connection marker centred on (x, y).
inline bool markerAt(const Picture& p, int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (p.at(x + dx, y + dy) != 4) return false;
    return true;
}

// No red at any diagonal neighbour of (x, y), where a marker would have put it.
inline bool noMarkerAt(const Picture& p, int x, int y) {
    for (int dx : {-1, 1})
        for (int dy : {-1, 1})
            if (p.at(x + dx, y + dy) == 4) return false;
    return true;
}

// The work area holds its frame and dot grid and nothing else.
inline std::string workAreaProblems(const Picture& p) {
    std::ostringstream why;
    int wrong = 0;
    const int right = standardLayout.workRight(), bottom = standardLayout.workBottom();
    for (int x = 0; x <= right; ++x)
        for (int y = 0; y <= bottom; ++y) {
            bool frame = x == 0 || y == 0 || x == right || y == bottom;
            bool dot = x % gridStep == 0 && y % gridStep == 0;
            int want = frame || dot ? 4 : 0;
            if (p.at(x, y) != want && wrong++ < 5) why << "(" << x << "," << y << ")=" << p.at(x, y) << " ";
        }
    return why.str();
}

// Every input list of the view against the pin rule: element i is fed by
// exactly the others whose output pin lies on one of its input pins, in
// store order.
inline std::string pinRuleProblems(const StoreView& v) {
    std::vector<std::unique_ptr<Gate>> gates;
    for (const ElementView& e : v.elements) {
        Gate* g = makeGate(e.type, e.n);
        g->setPosition(e.ox, e.oy);
        if (e.type == kindConnector) {
            auto* c = static_cast<Connector*>(g);
            c->setIn(e.startx, e.starty);
            c->setOut(e.endx, e.endy);
        }
        gates.emplace_back(g);
    }
    std::ostringstream why;
    for (std::size_t i = 0; i < gates.size(); ++i) {
        std::vector<int> expected;
        for (std::size_t j = 0; j < gates.size(); ++j)
            if (j != i && gates[i]->isInput(gates[j]->getO())) expected.push_back(int(j));
        if (expected != v.elements[i].inputs) why << "inputs of " << i << "; ";
    }
    return why.str();
}

}  // namespace editing

// A failing row of a table names itself. It lives in the unnamed namespace
// that each test file's own rows live in, which is where GoogleTest looks.
namespace {
template <typename T>
requires requires(const T& t) { t.name; }
void PrintTo(const T& t, std::ostream* os) { *os << t.name; }
}  // namespace
