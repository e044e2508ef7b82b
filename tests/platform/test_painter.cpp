/*
 * Figures are drawn through a Painter into a framebuffer in memory and then judged by reading the
 * pixels back, against geometric rules and not stored pictures. Colour 0 is the background, so a
 * nonzero pixel counts as painted. Colour, fill style and viewport stay in the Painter from one
 * call to the next, so a test sets what it needs before drawing, while each fixture test starts
 * with a new black buffer. The last test goes through the global drawing functions and has to
 * reset the shared platform before and after itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/font8x8.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

class PainterTest : public ::testing::Test {
protected:
    // The buffer is large, so the fixture keeps it on the heap.
    std::unique_ptr<Framebuffer> fb = std::make_unique<Framebuffer>();
    // Has to be declared after fb: members are initialised in order, and the painter is built on
    // the buffer fb points to.
    Painter p{*fb};

    // Visits the whole screen, not just the area of a figure, so a predicate on the coordinates
    // also finds stray pixels far from where anything should be.
    int countWhere(const std::function<bool(int x, int y, int c)>& pred) const {
        int n = 0;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x) n += pred(x, y, fb->get(x, y)) ? 1 : 0;
        return n;
    }
    int painted() const {
        return countWhere([](int, int, int c) { return c != 0; });
    }
    std::vector<uint8_t> pixels() const { return {fb->data(), fb->data() + screenWidth * screenHeight}; }
    // The painted pixels as offsets from (cx, cy), y down.
    std::set<std::pair<int, int>> offsetsFrom(int cx, int cy) const {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x)
                if (fb->get(x, y)) s.insert({x - cx, y - cy});
        return s;
    }
    // Clears the screen before and after, so callers lose what they had drawn, and leaves colour 3
    // selected. A test that needs the circle itself must draw it again.
    std::set<std::pair<int, int>> circleOffsets(int cx, int cy, int r) {
        fb->clear(0);
        p.setColor(3);
        p.circle(cx, cy, r);
        auto s = offsetsFrom(cx, cy);
        fb->clear(0);
        return s;
    }
};

// Made before the program runs, with no code run for it (constinit fails to
// compile otherwise): the platform's screen is made so, so that a process
// start clears nothing.
constinit Framebuffer madeAtLoad;

TEST(Framebuffer, ANewBufferIsBlackAndCountsAsChanged) {
    const auto fresh = std::make_unique<Framebuffer>();
    for (const Framebuffer* fb : {&madeAtLoad, fresh.get()}) {
        EXPECT_TRUE(fb->changed()) << "its first picture is shown";
        const uint8_t* px = fb->data();
        EXPECT_EQ(std::count(px, px + screenWidth * screenHeight, 0), screenWidth * screenHeight);
    }
    // The flag starts raised, so it is lowered first. Writing 0 over 0 must then leave it down,
    // and writing 3 must raise it.
    madeAtLoad.markShown();
    madeAtLoad.set(5, 5, 0);
    EXPECT_FALSE(madeAtLoad.changed());
    madeAtLoad.set(5, 5, 3);
    EXPECT_TRUE(madeAtLoad.changed());
    // This buffer outlives the test. Wiping the 3 leaves it black and marked as changed, just as
    // the checks above expect if the test is repeated in the same process.
    madeAtLoad.clear(0);
}

TEST_F(PainterTest, FramebufferDropsOutOfRangeAndRaisesDirtyOnlyOnChange) {
    fb->markShown();
    fb->set(-1, 0, 5);
    fb->set(0, -1, 5);
    fb->set(screenWidth, 0, 5);
    fb->set(0, screenHeight, 5);
    EXPECT_FALSE(fb->changed());
    EXPECT_EQ(painted(), 0);
    EXPECT_EQ(fb->get(-1, -1), 0);
    EXPECT_EQ(fb->get(screenWidth, screenHeight), 0);

    fb->set(3, 4, 0);
    fb->clear(0);
    EXPECT_FALSE(fb->changed()) << "writing what is already there is no change";
    fb->set(3, 4, 7);
    EXPECT_TRUE(fb->changed());
    EXPECT_EQ(fb->get(3, 4), 7);

    // The same pixel is written again in the colour it already has, by two Painter routes, to show
    // that they keep the rule just checked on the buffer itself.
    fb->markShown();
    p.setColor(7);
    p.putPixel(3, 4, 7);
    p.line(3, 4, 3, 4);
    EXPECT_FALSE(fb->changed());
    fb->clear(0);
    EXPECT_TRUE(fb->changed());
    EXPECT_EQ(painted(), 0);
}

struct LineCase {
    int x1, y1, x2, y2;
};

TEST_F(PainterTest, LinesIncludeBothEndsAndStayOnTheIdealLine) {
    const LineCase cases[] = {{10, 10, 10, 10},  {5, 7, 60, 7},    {60, 7, 5, 7},   {9, 3, 9, 40},
                              {20, 20, 50, 50},  {50, 20, 20, 50}, {0, 0, 100, 33}, {100, 33, 0, 0},
                              {30, 100, 37, 10}, {200, 5, 0, 479}, {639, 0, 0, 479}};
    for (const LineCase& lc : cases) {
        fb->clear(0);
        p.setColor(9);
        p.line(lc.x1, lc.y1, lc.x2, lc.y2);
        SCOPED_TRACE(::testing::Message() << lc.x1 << "," << lc.y1 << " - " << lc.x2 << "," << lc.y2);
        EXPECT_EQ(fb->get(lc.x1, lc.y1), 9);
        EXPECT_EQ(fb->get(lc.x2, lc.y2), 9);
        const int dx = lc.x2 - lc.x1, dy = lc.y2 - lc.y1;
        // A tie goes to x, so dx is zero here only when the line is a single point. The major == 0
        // test below catches that case before the division.
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int major = std::max(std::abs(dx), std::abs(dy));
        EXPECT_EQ(painted(), major + 1) << "one pixel per step along the longer axis";
        const int far = countWhere([&](int x, int y, int c) {
            if (!c || major == 0) return false;
            // The exact position on the shorter axis. For (0, 0) to (100, 33) at x = 50 it is
            // 16.5; rows 16 and 17 are both half a pixel away and both pass, so the direction of
            // rounding is left open.
            const double ideal = xMajor ? lc.y1 + double(x - lc.x1) * dy / dx : lc.x1 + double(y - lc.y1) * dx / dy;
            return std::abs((xMajor ? y : x) - ideal) > 0.5;
        });
        EXPECT_EQ(far, 0);
    }
}

// Each line is drawn whole, blanked outside the box, and compared with the same line drawn under
// the clip. Clipping that moved the end points and began the rounding afresh could shift pixels
// inside the box and would fail here.
TEST_F(PainterTest, ClippingKeepsExactlyTheVisiblePixelsOfALine) {
    const LineCase cases[] = {{10, 10, 300, 200}, {300, 12, 11, 199}, {60, 0, 90, 479}};
    for (const LineCase& lc : cases) {
        fb->clear(0);
        p.setViewport(0, 0, 639, 479, 0);
        p.setColor(2);
        p.line(lc.x1, lc.y1, lc.x2, lc.y2);
        std::vector<uint8_t> expected = pixels();
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x)
                if (x < 50 || x > 100 || y < 40 || y > 120) expected[y * screenWidth + x] = 0;
        fb->clear(0);
        // The line keeps its screen coordinates although the viewport starts at (50, 40): setting
        // a viewport limits drawing but does not move the origin.
        p.setViewport(50, 40, 100, 120, 1);
        p.line(lc.x1, lc.y1, lc.x2, lc.y2);
        EXPECT_EQ(pixels(), expected) << lc.x1 << "," << lc.y1;
    }
}

TEST_F(PainterTest, FarAwayEndPointsGiveTheSameLineAsNearOnes) {
    // Through (0, 0) with slope 3/4: every visible column holds its rounded point.
    p.setColor(4);
    // At x = 639 the exact y is 479.25, which rounds to 479, so all 640 columns have their point
    // on the screen. The lengths multiply to 8,000,000 * 6,000,000, far beyond 32 bits.
    p.line(-4000000, -3000000, 4000000, 3000000);
    EXPECT_EQ(painted(), screenWidth);
    EXPECT_EQ(countWhere([](int x, int y, int c) { return c && std::abs(y - 0.75 * x) > 0.5; }), 0);

    fb->clear(0);
    // The distance between these ends is 2^32 - 1, which an int cannot hold.
    p.line(INT_MIN, 100, INT_MAX, 100);
    EXPECT_EQ(countWhere([](int, int y, int c) { return c == 4 && y == 100; }), screenWidth);
    EXPECT_EQ(painted(), screenWidth);
}

TEST_F(PainterTest, RectangleIsItsFourEdges) {
    // The corners come in both orders, and the last case has no width, so that its left and right
    // edges fall on the same column.
    const LineCase corners[] = {{20, 30, 70, 45}, {70, 45, 20, 30}, {5, 5, 5, 9}};
    for (const LineCase& c : corners) {
        fb->clear(0);
        p.setColor(1);
        p.rectangle(c.x1, c.y1, c.x2, c.y2);
        const int l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2);
        const int t = std::min(c.y1, c.y2), b = std::max(c.y1, c.y2);
        const int wrong = countWhere([&](int x, int y, int k) {
            const bool inside = x >= l && x <= r && y >= t && y <= b;
            const bool edge = inside && (x == l || x == r || y == t || y == b);
            // Counts errors of both kinds: an edge pixel left out and a pixel painted off the
            // edge.
            return (k == 1) != edge;
        });
        EXPECT_EQ(wrong, 0) << c.x1 << "," << c.y1;
    }
}

TEST_F(PainterTest, BarFillsWithTheFillColourAndHasNoOutline) {
    // The drawing colour differs from the fill colour on purpose. An outline would show as 14 and
    // make the total exceed the 31 * 11 pixels of colour 6.
    p.setColor(14);
    p.setFillStyle(1, 6);
    p.bar(40, 20, 10, 30);  // corners in either order
    EXPECT_EQ(countWhere([](int x, int y, int c) { return c == 6 && x >= 10 && x <= 40 && y >= 20 && y <= 30; }),
              31 * 11);
    EXPECT_EQ(painted(), 31 * 11);

    p.setFillStyle(0, 6);  // the empty pattern clears
    p.bar(10, 20, 25, 30);
    // Columns 10 to 25 were cleared, both ends included, which leaves 26 to 40: 15 columns of 11
    // rows.
    EXPECT_EQ(painted(), 15 * 11);
    EXPECT_EQ(fb->get(25, 25), 0);
    EXPECT_EQ(fb->get(26, 25), 6);
}

TEST_F(PainterTest, ClipRectAndScreenEdgesBoundEveryFigure) {
    p.setViewport(100, 100, 200, 150, 1);
    p.setColor(5);
    p.setFillStyle(1, 5);
    p.bar(-100000, -100000, 100000, 100000);
    EXPECT_EQ(painted(), 101 * 51);
    fb->clear(0);
    // The figures below reach over the clip rectangle's edges in different ways: the slice is
    // centred on a corner, and the text starts at x = 190 and needs 32 columns when only 11 are
    // left.
    p.line(0, 0, 639, 479);
    p.rectangle(90, 90, 210, 160);
    p.circle(150, 125, 60);
    p.arc(150, 125, 0, 360, 70);
    p.pieSlice(100, 100, 0, 360, 30);
    p.outText(190, 145, "Stop");
    p.putPixel(99, 125, 5);
    // No pixel has the border colour 15, so only the clip rectangle can stop this fill.
    p.floodFill(150, 125, 15);
    // Without this check the next one would also pass if nothing had been drawn at all.
    EXPECT_GT(painted(), 0);
    EXPECT_EQ(countWhere([](int x, int y, int c) { return c && (x < 100 || x > 200 || y < 100 || y > 150); }), 0);

    // Without the clip flag only the screen edges stop drawing, even for
    // coordinates and radii far out of range.
    fb->clear(0);
    p.setViewport(100, 100, 200, 150, 0);
    p.bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(painted(), screenWidth * screenHeight);
    p.setColor(3);
    p.line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    p.line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
    EXPECT_EQ(fb->get(0, 0), 3) << "the clipped diagonal still reaches the corner";
    // From here on nothing is compared: the calls only have to return. Sums such as centre plus
    // radius leave the range of int, for example INT_MAX + INT_MAX in the second slice.
    p.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    p.circle(0, 0, INT_MAX);
    p.circle(INT_MIN, INT_MAX, INT_MAX);
    p.arc(320, 240, INT_MIN, INT_MAX, INT_MAX);
    p.pieSlice(320, 240, 10, 200, INT_MAX);
    p.pieSlice(INT_MAX, INT_MIN, 0, 360, INT_MAX);
    p.outText(INT_MAX - 3, INT_MIN + 3, "Open");
    // The first character lies wholly off the left edge and the second starts at x = -4, so it is
    // cut in the middle.
    p.outText(-12, 0, "Open");
}

TEST_F(PainterTest, CircleIsSymmetricRoundAndClosed) {
    for (int r : {1, 2, 4, 5, 10, 37, 200}) {
        SCOPED_TRACE(r);
        const auto pts = circleOffsets(320, 240, r);
        for (auto [dx, dy] : pts) {
            // Four mirrors are enough: since every point of the set is tested, applying them in
            // turn links all eight octants.
            const std::pair<int, int> mirrors[] = {{-dx, dy}, {dx, -dy}, {dy, dx}, {-dy, -dx}};
            for (auto m : mirrors) EXPECT_TRUE(pts.count(m)) << dx << "," << dy;
            EXPECT_LT(std::abs(std::hypot(dx, dy) - r), 0.75) << dx << "," << dy;
        }
        for (auto axis : {std::pair{r, 0}, {0, r}, {-r, 0}, {0, -r}}) EXPECT_TRUE(pts.count(axis));

        if (r < 2) continue;  // no inside to fill
        p.setColor(3);
        // circleOffsets wiped the screen, so the circle is drawn again. Its colour 3 is then the
        // border that has to hold the fill.
        p.circle(320, 240, r);
        p.setFillStyle(1, 8);
        p.floodFill(320, 240, 3);
        EXPECT_EQ(fb->get(320, 240), 8);
        EXPECT_EQ(countWhere([&](int x, int y, int c) { return c == 8 && std::hypot(x - 320, y - 240) > r; }), 0)
            << "the fill leaked out";
    }
}

TEST_F(PainterTest, ZeroAndNegativeRadii) {
    p.setColor(7);
    p.setFillStyle(1, 7);
    // A radius of 0 is a single point for the circle and for the arc, whatever its sweep; a
    // negative radius draws nothing, so the count stays at 2.
    p.circle(10, 10, 0);
    p.arc(20, 10, 0, 90, 0);
    EXPECT_EQ(painted(), 2);
    EXPECT_EQ(fb->get(10, 10), 7);
    EXPECT_EQ(fb->get(20, 10), 7);
    p.circle(30, 10, -1);
    p.arc(30, 10, 0, 360, -5);
    p.pieSlice(30, 10, 0, 360, -5);
    EXPECT_EQ(painted(), 2);
}

struct ArcCase {
    int start, end;
    bool (*keeps)(int dx, int dy);  // dy points down
};

TEST_F(PainterTest, ArcIsThePartOfTheCircleInsideItsSweep) {
    // Angles run counter-clockwise from east, so 0 to 90 goes upwards, where dy is negative. 270
    // to 90 passes through east, and 180 to 180 keeps just the one pixel on the axis.
    const ArcCase cases[] = {
        {0, 360, [](int, int) { return true; }},
        {-30, 330, [](int, int) { return true; }},
        {90, 270, [](int dx, int) { return dx <= 0; }},
        {270, 90, [](int dx, int) { return dx >= 0; }},
        {-90, 90, [](int dx, int) { return dx >= 0; }},
        {0, 90, [](int dx, int dy) { return dx >= 0 && dy <= 0; }},
        {180, 180, [](int dx, int dy) { return dx < 0 && dy == 0; }},
        {135, 225, [](int dx, int dy) { return dx < 0 && std::abs(dy) <= -dx; }},
    };
    for (int r : {2, 5, 10, 23}) {
        const auto circle = circleOffsets(100, 100, r);
        for (const ArcCase& ac : cases) {
            SCOPED_TRACE(::testing::Message() << "r " << r << " sweep " << ac.start << ".." << ac.end);
            std::set<std::pair<int, int>> expected;
            // The arc must match a selection of the full circle's own pixels, ends included, so
            // that an arc drawn over its circle adds no pixel beside it.
            for (auto pt : circle)
                if (ac.keeps(pt.first, pt.second)) expected.insert(pt);
            fb->clear(0);
            p.setColor(1);
            p.arc(100, 100, ac.start, ac.end, r);
            EXPECT_EQ(offsetsFrom(100, 100), expected);
        }
    }
}

TEST_F(PainterTest, GateFrontArcMeetsTheTopAndBottomEdges) {
    // A two-input gate at (100, 100): the front runs from straight above the
    // anchor to straight below it, where the short edges start.
    p.setColor(1);
    p.arc(100, 100, 90, 270, 10);
    EXPECT_EQ(fb->get(100, 90), 1);
    EXPECT_EQ(fb->get(100, 110), 1);
    EXPECT_EQ(fb->get(90, 100), 1);
    EXPECT_EQ(countWhere([](int x, int, int c) { return c && x > 100; }), 0);
}

TEST_F(PainterTest, FullPieSliceIsADiscOutlinedByTheCircle) {
    for (int r : {1, 4, 5, 12}) {
        SCOPED_TRACE(r);
        const auto outline = circleOffsets(60, 60, r);
        p.setColor(14);
        p.setFillStyle(1, 2);
        p.pieSlice(60, 60, 0, 360, r);
        for (int dy = -r - 1; dy <= r + 1; ++dy) {
            // These stay crossed when a row has no outline pixel. No dx then lies between them,
            // and the row is expected to be black.
            int lo = INT_MAX, hi = INT_MIN;
            for (auto [ox, oy] : outline)
                if (oy == dy) lo = std::min(lo, ox), hi = std::max(hi, ox);
            for (int dx = -r - 1; dx <= r + 1; ++dx) {
                // The outline wins over the fill. A full slice has no radii, so a 14 anywhere
                // inside the disc is an error.
                const int want = outline.count({dx, dy}) ? 14 : (dx >= lo && dx <= hi ? 2 : 0);
                EXPECT_EQ(fb->get(60 + dx, 60 + dy), want) << dx << "," << dy;
            }
        }
        EXPECT_EQ(countWhere(
                      [&](int x, int y, int c) { return c && (std::abs(x - 60) > r + 1 || std::abs(y - 60) > r + 1); }),
                  0);
        fb->clear(0);
    }
}

TEST_F(PainterTest, PartialPieSliceStaysInItsQuarterWithBothRadii) {
    p.setColor(14);
    p.setFillStyle(1, 2);
    p.pieSlice(100, 100, 0, 90, 10);
    EXPECT_EQ(countWhere([](int x, int y, int c) { return c && (x < 100 || y > 100); }), 0);
    // Both straight sides are solid from the centre to the rim, 11 pixels each, with the centre
    // shared.
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(fb->get(100 + i, 100), 14);
        EXPECT_EQ(fb->get(100, 100 - i), 14);
    }
    EXPECT_EQ(fb->get(104, 96), 2);
}

TEST_F(PainterTest, FloodFillStopsAtTheBorderColourAndTheClipRect) {
    p.setColor(4);
    p.circle(200, 200, 30);
    p.putPixel(200, 200, 9);  // other colours inside are filled over
    p.setFillStyle(1, 10);
    p.floodFill(200, 200, 4);
    EXPECT_EQ(fb->get(200, 200), 10);
    // The centre is at y = 200 and the radius is 30, so 171 is the last row inside, 170 the border
    // and 169 the first row outside.
    EXPECT_EQ(fb->get(200, 171), 10);
    EXPECT_EQ(fb->get(200, 169), 0);
    EXPECT_EQ(countWhere([](int x, int y, int c) { return c == 10 && std::hypot(x - 200, y - 200) >= 30; }), 0);
    const int filled = countWhere([](int, int, int c) { return c == 10; });

    // Filling with the colour already there must still come to an end and leave the count as it
    // was.
    p.floodFill(200, 200, 4);  // the region already has the fill colour
    EXPECT_EQ(countWhere([](int, int, int c) { return c == 10; }), filled);
    p.floodFill(200, 170, 4);  // seed on the border: nothing
    EXPECT_EQ(fb->get(200, 170), 4);

    p.setViewport(0, 0, 99, 49, 1);
    // The circle starts at x = 170, outside this clip rectangle, so the fill meets no border and
    // takes all 100 * 50 pixels.
    p.floodFill(5, 5, 4);
    EXPECT_EQ(countWhere([](int x, int y, int c) { return c == 10 && x < 100 && y < 50; }), 100 * 50);
    EXPECT_EQ(fb->get(100, 5), 0);
    EXPECT_EQ(fb->get(5, 50), 0);
}

TEST_F(PainterTest, TextIsEightByEightPerCharacterOverATransparentBackground) {
    EXPECT_EQ(p.textWidth("Clear"), 40);
    EXPECT_EQ(p.textWidth(""), 0);
    EXPECT_EQ(p.textHeight("Clear"), 8);

    // Each glyph goes onto a blue patch; the patch is wide enough to show any
    // pixel that strays out of the character cell.
    auto inPatch = [](int x, int y) { return x >= 280 && x < 330 && y >= 185 && y < 225; };
    // Looks at the 2000 pixels of the patch and not the whole screen, since it runs several times
    // for each of 94 characters.
    auto patchCount = [&](auto pred) {
        int n = 0;
        for (int y = 185; y < 225; ++y)
            for (int x = 280; x < 330; ++x) n += pred(x, y, fb->get(x, y)) ? 1 : 0;
        return n;
    };
    for (int ch = 33; ch <= 126; ++ch) {
        p.setFillStyle(1, 1);
        // Repainting the patch wipes the glyph before, so each character is judged alone. The 8 by
        // 8 cell at (300, 200) has at least 15 pixels of patch on every side.
        p.bar(280, 185, 329, 224);
        const char s[2] = {static_cast<char>(ch), 0};
        p.setColor(12);
        p.outText(300, 200, s);
        SCOPED_TRACE(s);
        const int inCell =
            patchCount([](int x, int y, int c) { return c == 12 && x >= 300 && x < 308 && y >= 200 && y < 208; });
        EXPECT_GT(inCell, 0);
        EXPECT_EQ(patchCount([](int, int, int c) { return c == 12; }), inCell);
        // A background painted behind the glyph would replace blue inside the cell and make this
        // count too small.
        EXPECT_EQ(patchCount([](int, int, int c) { return c == 1; }), 50 * 40 - inCell) << "only glyph pixels change";
        EXPECT_EQ(patchCount([](int x, int, int c) { return c == 12 && x == 307; }), 0)
            << "the right-hand column keeps neighbours apart";
    }
    // One check after the loop is enough: only the patch was repainted, so a pixel any character
    // left outside it would still be there.
    EXPECT_EQ(countWhere([&](int x, int y, int c) { return c && !inPatch(x, y); }), 0);
}

TEST_F(PainterTest, FontGlyphsAreDistinctAndSpaceIsBlank) {
    std::set<std::string> seen;
    for (int ch = 32; ch <= 126; ++ch) {
        const uint8_t* rows = glyphRows(static_cast<unsigned char>(ch));
        // The rows are kept as a string built from a range, so zero rows count like any others.
        // The insertion fails if an earlier glyph has the same rows.
        EXPECT_TRUE(seen.insert(std::string(rows, rows + fontHeight)).second)
            << "glyph of '" << char(ch) << "' repeats";
    }
    // Codes on both sides of 32 to 126 give blank rows that can still be read, so text with such
    // characters needs no check beforehand.
    for (unsigned char ch : {0, 31, 127, 200})
        for (int row = 0; row < fontHeight; ++row) EXPECT_EQ(glyphRows(ch)[row], 0);
    for (int row = 0; row < fontHeight; ++row) EXPECT_EQ(glyphRows(' ')[row], 0);
}

TEST_F(PainterTest, SavedImageRestoresTheRectangleExactly) {
    // Neighbours differ by 7 along a row and by 3 down a column, so an image put back one pixel
    // off cannot match.
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) fb->set(x, y, (x * 7 + y * 3) % 16);
    const std::vector<uint8_t> before = pixels();

    struct Rect {
        int l, t, r, b;
    };
    // One rectangle lies well inside, one hangs over the top left corner and one ends at the last
    // pixel of the screen.
    for (Rect rc : {Rect{237, 225, 401, 253}, Rect{-5, -3, 20, 10}, Rect{630, 470, 639, 479}}) {
        std::vector<uint8_t> buf(Painter::imageSize(rc.l, rc.t, rc.r, rc.b));
        // One byte for each pixel and four more, with pixels off the screen counted too: the
        // second rectangle is 26 by 14 and needs 368 bytes.
        ASSERT_EQ(buf.size(), 4u + std::size_t(rc.r - rc.l + 1) * (rc.b - rc.t + 1));
        p.getImage(rc.l, rc.t, rc.r, rc.b, buf.data());
        p.setColor(1);
        p.setFillStyle(1, 0);
        p.rectangle(rc.l, rc.t, rc.r, rc.b);
        p.bar(rc.l + 1, rc.t + 1, rc.r - 1, rc.b - 1);
        p.putImage(rc.l, rc.t, buf.data(), 0);
        EXPECT_EQ(pixels(), before) << rc.l << "," << rc.t;

        p.putImage(rc.l, rc.t, buf.data(), 1);  // XOR with itself clears it
        const auto insideRect = [&](int x, int y) { return x >= rc.l && x <= rc.r && y >= rc.t && y <= rc.b; };
        EXPECT_EQ(countWhere([&](int x, int y, int c) { return c && insideRect(x, y); }), 0);
        // This step relies on the zeros left by the XOR: over them, mode 2 has to bring back the
        // saved colours.
        p.putImage(rc.l, rc.t, buf.data(), 2);
        EXPECT_EQ(pixels(), before);
    }
}

TEST_F(PainterTest, DrawingAgainInColourZeroErasesExactly) {
    // Line and fill colour are set together, so the second call covers the first only if the
    // choice of pixels never depends on the colour.
    auto figures = [&](int c) {
        p.setColor(c);
        p.setFillStyle(1, c);
        p.line(85, 100, 90, 100);
        p.line(-50, 470, 700, 3);
        p.rectangle(93, 93, 107, 107);
        p.circle(100, 100, 5);
        p.arc(100, 100, 90, 270, 10);
        p.arc(123, 100, 150, 210, 20);
        p.arc(100, 110, 90, 150, 20);
        p.arc(100, 90, 210, 270, 20);
        p.pieSlice(300, 300, 0, 360, 4);
        p.pieSlice(400, 300, 30, 250, 17);
        p.bar(500, 10, 520, 30);
        p.outText(589, 20, "GATES");
        p.putPixel(10, 10, c);
    };
    figures(13);
    // Makes sure there was something to erase; a blank screen would pass the final check as well.
    EXPECT_GT(painted(), 300);
    figures(0);
    EXPECT_EQ(painted(), 0);
}

TEST(Graphics, InitgraphStartsFromABlankScreenAndDefaultState) {
    // The platform is shared by the whole process, so the test starts from a known state and puts
    // it back at the end for whatever runs next.
    resetPlatform(nullptr);
    // Colour, fill, clip and one pixel are all moved off their defaults, so the checks after
    // initgraph show that it resets them and not that they were never touched.
    setcolor(4);
    setfillstyle(1, 2);
    setviewport(0, 0, 10, 10, 1);
    putpixel(5, 5, 6);
    int gd = 0, gm = -1;
    initgraph(&gd, &gm, ".");
    EXPECT_EQ(gd, 9);
    EXPECT_EQ(gm, 2);
    EXPECT_TRUE(platform().graphicsOn);
    EXPECT_EQ(getpixel(5, 5), 0);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    EXPECT_EQ(getcolor(), 15);
    // This spot lies far outside the earlier viewport of 0 to 10, so a clip that survived
    // initgraph would leave the pixel at 0, and a surviving fill style would make it 2.
    bar(600, 400, 601, 401);  // fill 15, no clip left over
    EXPECT_EQ(getpixel(601, 401), 15);
    closegraph();
    EXPECT_FALSE(platform().graphicsOn);
    resetPlatform(nullptr);
}

}  // namespace
