// The painter's fast paths against a reference that draws each figure pixel
// by pixel through Framebuffer::set: bars, clears, horizontal lines and the
// inside of a full pie slice fill whole row spans, and arcs come from a
// store of each size's pixels. Every one of them must give exactly the
// reference's pixels, and raise changed() exactly when the reference does.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace {

// The per-pixel rules of the figures, written out plainly: every candidate
// pixel is visited, with no skipping to the visible part.
namespace reference {

using i64 = std::int64_t;

struct Target {
    Framebuffer& fb;
    ClipRect clip;

    void plot(i64 x, i64 y, int c) const {
        if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom)
            fb.set(static_cast<int>(x), static_cast<int>(y), c);
    }
};

void bar(const Target& t, i64 left, i64 top, i64 right, i64 bottom, int c) {
    for (i64 y = t.clip.top; y <= t.clip.bottom; ++y)
        for (i64 x = t.clip.left; x <= t.clip.right; ++x)
            if (x >= std::min(left, right) && x <= std::max(left, right) && y >= std::min(top, bottom) &&
                y <= std::max(top, bottom))
                t.plot(x, y, c);
}

// A horizontal line: every pixel of its row between its ends, both included.
void row(const Target& t, i64 y, i64 xa, i64 xb, int c) {
    for (i64 x = t.clip.left; x <= t.clip.right; ++x)
        if (x >= std::min(xa, xb) && x <= std::max(xa, xb)) t.plot(x, y, c);
}

// Any line, one pixel per step along the longer axis, the other coordinate
// rounded half up; for short lines, since it walks every step.
void line(const Target& t, i64 x1, i64 y1, i64 x2, i64 y2, int c) {
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const i64 du = xMajor ? x2 - x1 : y2 - y1, dv = xMajor ? y2 - y1 : x2 - x1;
    const i64 major = std::abs(du), minor = std::abs(dv);
    for (i64 i = 0; i <= major; ++i) {
        const i64 u = (xMajor ? x1 : y1) + (du < 0 ? -i : i);
        const i64 step = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
        const i64 v = (xMajor ? y1 : x1) + (dv < 0 ? -step : step);
        if (xMajor)
            t.plot(u, v, c);
        else
            t.plot(v, u, c);
    }
}

// The midpoint circle: for an offset u along one axis, 0 <= u <= end, the
// offset along the other is rise(u), the largest w with u*u + w*(w-1) < r*r;
// the octant ends at the last u that does not pass its rise. A row at
// vertical offset v beyond the octant reaches out to flat(v), the largest u
// with u*u < r*r - v*v + v, but not past the octant's end.
struct Circle {
    i64 r, end = 0;
    std::vector<i64> rises, flats;  // by offset, 0 to r

    explicit Circle(i64 radius) : r(radius), flats(static_cast<std::size_t>(radius) + 1) {
        i64 w = r;  // the rise only shrinks as u grows
        for (i64 u = 0; u <= r; ++u) {
            while (w > 0 && w * (w - 1) >= r * r - u * u) --w;
            rises.push_back(w);
        }
        while (end + 1 <= r && end + 1 <= rises[end + 1]) ++end;
        i64 u = 0;  // the flat part only widens as v shrinks
        for (i64 v = r; v >= 0; --v) {
            while ((u + 1) * (u + 1) < r * r - v * v + v) ++u;
            flats[v] = u;
        }
    }
    i64 rise(i64 u) const { return rises[u]; }
    i64 halfWidth(i64 v) const { return v <= end ? rises[v] : std::min(flats[v], end); }
};

i64 mod360(i64 a) { return ((a % 360) + 360) % 360; }

// Degrees counter-clockwise from east, the axes and diagonals exact.
double angleOf(i64 dx, i64 up) {
    if (up == 0) return dx >= 0 ? 0 : 180;
    if (dx == 0) return up > 0 ? 90 : 270;
    if (std::abs(dx) == std::abs(up)) return dx > 0 ? (up > 0 ? 45 : 315) : (up > 0 ? 135 : 225);
    double a = std::atan2(static_cast<double>(up), static_cast<double>(dx)) * 180.0 / std::numbers::pi;
    if (a < 0) a += 360;
    return a >= 360 ? 0 : a;
}

bool inSweep(double a, int start, int end) {
    if (static_cast<i64>(end) - start >= 360) return true;
    const i64 from = mod360(start);
    i64 to = mod360(end);
    if (to < from) to += 360;
    return (a >= from && a <= to) || (a + 360 >= from && a + 360 <= to);
}

void arc(const Target& t, i64 cx, i64 cy, int start, int end, i64 r, int c) {
    if (r < 0) return;
    if (r == 0) {
        t.plot(cx, cy, c);
        return;
    }
    const Circle shape(r);
    for (i64 u = 0; u <= shape.end; ++u) {
        const i64 w = shape.rise(u);
        const i64 offsets[8][2] = {{u, -w}, {-u, -w}, {u, w}, {-u, w}, {w, -u}, {-w, -u}, {w, u}, {-w, u}};
        for (const auto& o : offsets)
            if (inSweep(angleOf(o[0], -o[1]), start, end)) t.plot(cx + o[0], cy + o[1], c);
    }
}

void rimPoint(i64 a, i64 r, i64& dx, i64& dy) {
    const i64 m = mod360(a);
    if (m % 90 == 0) {
        const i64 cosines[4] = {1, 0, -1, 0}, sines[4] = {0, 1, 0, -1};
        dx = r * cosines[m / 90];
        dy = -r * sines[m / 90];
        return;
    }
    const double rad = static_cast<double>(m) * std::numbers::pi / 180.0;
    dx = std::llround(static_cast<double>(r) * std::cos(rad));
    dy = -std::llround(static_cast<double>(r) * std::sin(rad));
}

void pieSlice(const Target& t, i64 cx, i64 cy, int start, int end, i64 r, int fill, int outline) {
    const bool full = static_cast<i64>(end) - start >= 360;
    if (r > 0) {
        const Circle shape(r);
        for (i64 y = cy - r; y <= cy + r; ++y) {
            const i64 m = shape.halfWidth(std::abs(y - cy));
            for (i64 x = cx - m; x <= cx + m; ++x)
                if (full || (x == cx && y == cy) || inSweep(angleOf(x - cx, cy - y), start, end)) t.plot(x, y, fill);
        }
    }
    arc(t, cx, cy, start, end, r, outline);
    if (r <= 0 || full) return;
    for (int a : {start, end}) {
        i64 dx = 0, dy = 0;
        rimPoint(a, r, dx, dy);
        line(t, cx, cy, cx + dx, cy + dy, outline);
    }
}

}  // namespace reference

// Where the first difference between two screens lies, or "" for none.
std::string difference(const Framebuffer& a, const Framebuffer& b) {
    if (std::memcmp(a.data(), b.data(), screenWidth * screenHeight) == 0) return "";
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
            if (a.get(x, y) != b.get(x, y)) {
                std::ostringstream out;
                out << "pixel " << x << "," << y << ": " << a.get(x, y) << " against " << b.get(x, y);
                return out.str();
            }
    return "";
}

// One screen for the painter, one for the reference; each case draws the
// same figure on both, from black, and compares the pixels and changed(),
// then draws it again over itself and compares them again: in one colour
// that changes nothing.
class PainterAgainstReference : public ::testing::Test {
protected:
    std::unique_ptr<Framebuffer> fast = std::make_unique<Framebuffer>();
    std::unique_ptr<Framebuffer> slow = std::make_unique<Framebuffer>();
    Painter p{*fast};

    // The clip rectangle as setViewport gives it; 0 for the screen alone.
    void useClip(const ClipRect* clip) {
        if (clip)
            p.setViewport(clip->left, clip->top, clip->right, clip->bottom, 1);
        else
            p.setViewport(0, 0, screenWidth - 1, screenHeight - 1, 0);
    }
    reference::Target target() { return {*slow, p.clipRect()}; }

    template <class Fast, class Slow>
    void expectSame(const std::string& what, Fast drawFast, Slow drawSlow) {
        SCOPED_TRACE(what);
        fast->clear(0);
        slow->clear(0);
        fast->markShown();
        slow->markShown();
        drawFast();
        drawSlow();
        ASSERT_EQ(difference(*fast, *slow), "");
        EXPECT_EQ(fast->changed(), slow->changed());
        fast->markShown();
        slow->markShown();
        drawFast();
        drawSlow();
        ASSERT_EQ(difference(*fast, *slow), "");
        EXPECT_EQ(fast->changed(), slow->changed()) << "drawn again";
    }
};

struct Rect {
    int left, top, right, bottom;
};

const ClipRect clipBox{100, 80, 300, 200};
const ClipRect clipAtCorner{0, 0, 49, 39};
const ClipRect* const clips[] = {nullptr, &clipBox, &clipAtCorner};

std::string describe(const char* figure, const Rect& r, const ClipRect* clip) {
    std::ostringstream out;
    out << figure << " " << r.left << "," << r.top << " " << r.right << "," << r.bottom << (clip ? " clipped" : "");
    return out.str();
}

TEST_F(PainterAgainstReference, SpansAreThePixelsSetOneByOne) {
    const Rect spans[] = {{0, 0, 639, 0},           {5, 3, 5, 3},       {-10, 7, 20, 7},
                          {600, 479, 700, 479},     {30, 100, 29, 100}, {0, -1, 639, -1},
                          {0, 480, 639, 480},       {-50, 9, -1, 9},    {640, 9, 700, 9},
                          {INT_MIN, 5, INT_MAX, 5}, {31, 240, 62, 240}, {1, 241, 96, 241}};
    for (const Rect& s : spans)
        expectSame(
            describe("span", s, nullptr), [&] { fast->fillSpan(s.top, s.left, s.right, 12); },
            [&] {
                for (int x = std::max(s.left, -1); x <= std::min(s.right, screenWidth); ++x) slow->set(x, s.top, 12);
            });

    // A span only partly in its colour already is a change; a clear of an
    // all-black screen is none, of a screen with one pixel left it is.
    fast->clear(0);
    fast->set(300, 20, 5);
    fast->markShown();
    fast->fillSpan(20, 0, 639, 5);
    EXPECT_TRUE(fast->changed());
    fast->markShown();
    fast->fillSpan(20, 290, 310, 5);
    EXPECT_FALSE(fast->changed());
    fast->clear(0);
    fast->markShown();
    fast->clear(0);
    EXPECT_FALSE(fast->changed());
    fast->set(639, 479, 1);
    fast->markShown();
    fast->clear(0);
    EXPECT_TRUE(fast->changed());
    EXPECT_EQ(fast->get(639, 479), 0);
}

TEST_F(PainterAgainstReference, BarsAndClears) {
    const Rect bars[] = {{1, 1, 568, 448},   {40, 20, 10, 30},
                         {-5, -5, 3, 3},     {630, 470, 700, 500},
                         {0, 0, 639, 479},   {150, 90, 150, 90},
                         {99, 79, 301, 201}, {200, 300, 200, 100},
                         {-100, 5, 9, 5},    {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
    for (const ClipRect* clip : clips) {
        useClip(clip);
        p.setFillStyle(1, 6);
        for (const Rect& b : bars)
            expectSame(
                describe("bar", b, clip), [&] { p.bar(b.left, b.top, b.right, b.bottom); },
                [&] { reference::bar(target(), b.left, b.top, b.right, b.bottom, 6); });
    }
    for (int c : {0, 9})
        expectSame(
            "clear to " + std::to_string(c), [&] { fast->clear(c); },
            [&] {
                reference::bar({*slow, ClipRect()}, 0, 0, screenWidth - 1, screenHeight - 1, c);
            });
}

TEST_F(PainterAgainstReference, HorizontalLinesAndRectangles) {
    const Rect lines[] = {{5, 7, 60, 7},        {60, 7, 5, 7},      {10, 10, 10, 10},
                          {-40, 100, 700, 100}, {0, 479, 639, 479}, {INT_MIN, 5, INT_MAX, 5},
                          {200, 150, -3, 150},  {120, -1, 300, -1}, {300, 200, 101, 200}};
    for (const ClipRect* clip : clips) {
        useClip(clip);
        p.setColor(11);
        for (const Rect& l : lines)
            expectSame(
                describe("line", l, clip), [&] { p.line(l.left, l.top, l.right, l.bottom); },
                [&] { reference::row(target(), l.top, l.left, l.right, 11); });
        const Rect frames[] = {{0, 0, 569, 449}, {93, 93, 107, 107}, {-7, 30, 14, 44}, {300, 200, 120, 90}};
        for (const Rect& r : frames)
            expectSame(
                describe("rectangle", r, clip), [&] { p.rectangle(r.left, r.top, r.right, r.bottom); },
                [&] {
                    const reference::Target t = target();
                    reference::row(t, r.top, r.left, r.right, 11);
                    reference::row(t, r.bottom, r.left, r.right, 11);
                    reference::line(t, r.left, r.top, r.left, r.bottom, 11);
                    reference::line(t, r.right, r.top, r.right, r.bottom, 11);
                });
    }
}

// The sweeps the editor draws (gate fronts 90-270, the OR's three arcs
// 150-210, 90-150 and 210-270, rings and discs 0-360) and others that start
// or end on an axis, a diagonal, wrap through east or are empty but for a
// point.
struct SweepCase {
    int start, end;
};
const SweepCase sweeps[] = {{90, 270}, {150, 210}, {90, 150}, {210, 270}, {0, 360},  {-30, 330},
                            {270, 90}, {0, 90},    {45, 135}, {180, 180}, {10, 200}, {300, 20}};

// Centres in the middle, on or beyond each edge and corner, and in a clip
// rectangle near its corner.
struct Placement {
    int x, y;
    const ClipRect* clip;
};
const Placement placements[] = {{320, 240, nullptr},  {3, 240, nullptr},   {636, 200, nullptr}, {0, 0, nullptr},
                                {639, 479, nullptr},  {320, 478, nullptr}, {-40, 300, nullptr}, {700, -30, nullptr},
                                {120, 100, &clipBox}, {310, 210, &clipBox}};

std::string describeArc(const char* figure, const SweepCase& s, int r, const Placement& at) {
    std::ostringstream out;
    out << figure << " " << s.start << ".." << s.end << " r " << r << " at " << at.x << "," << at.y
        << (at.clip ? " clipped" : "");
    return out.str();
}

TEST_F(PainterAgainstReference, ArcsAndCirclesOfEveryRadiusTheEditorDraws) {
    p.setColor(13);
    for (const Placement& at : placements) {
        useClip(at.clip);
        for (int r = 0; r <= 200; ++r) {
            for (const SweepCase& s : sweeps)
                expectSame(
                    describeArc("arc", s, r, at), [&] { p.arc(at.x, at.y, s.start, s.end, r); },
                    [&] { reference::arc(target(), at.x, at.y, s.start, s.end, r, 13); });
            expectSame(
                describeArc("circle", {0, 360}, r, at), [&] { p.circle(at.x, at.y, r); },
                [&] { reference::arc(target(), at.x, at.y, 0, 360, r, 13); });
        }
    }
}

TEST_F(PainterAgainstReference, ArcsTooLargeToKeep) {
    p.setColor(2);
    const Placement far[] = {{320, 240, nullptr}, {-1200, 240, nullptr}, {320, 2000, nullptr}, {150, 150, &clipBox}};
    for (const Placement& at : far) {
        useClip(at.clip);
        for (int r : {1023, 1024, 1025, 1300, 2500})
            for (const SweepCase& s : sweeps)
                expectSame(
                    describeArc("arc", s, r, at), [&] { p.arc(at.x, at.y, s.start, s.end, r); },
                    [&] { reference::arc(target(), at.x, at.y, s.start, s.end, r, 2); });
    }
}

// A full slice's inside is filled by row spans; a partial one still finds
// each inside pixel's direction, so it is tried at fewer radii.
TEST_F(PainterAgainstReference, PieSlices) {
    p.setColor(14);
    p.setFillStyle(1, 4);
    const SweepCase partial[] = {{90, 270}, {30, 250}, {300, 20}};
    for (const Placement& at : placements) {
        useClip(at.clip);
        for (int r = 0; r <= 120; ++r) {
            std::vector<SweepCase> tried{{0, 360}};
            if (r <= 12 || r % 18 == 0) tried.insert(tried.end(), std::begin(partial), std::end(partial));
            for (const SweepCase& s : tried)
                expectSame(
                    describeArc("pie slice", s, r, at), [&] { p.pieSlice(at.x, at.y, s.start, s.end, r); },
                    [&] { reference::pieSlice(target(), at.x, at.y, s.start, s.end, r, 4, 14); });
        }
    }
}

}  // namespace
