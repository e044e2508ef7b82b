/*
 * Draws gates into the in-memory screen, then reads single pixels back to check shape, colour and
 * clean erasing. The calls fall into three modes: draw(1) paints the figure in its kind's colour,
 * draw(0) takes the figure away again, and draw(2) adds the state, such as a switch's disc or a
 * display's lit segments. A table gives the pixels a figure must cover and must spare at a fixed
 * anchor; further tests repeat the erase at many sizes and cover palette samples. Gates paint on
 * one shared platform screen, so a test or loop that needs a blank one calls resetPlatform first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "digital/gate.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

struct Pixel {
    int x, y;
};

// One figure at anchor (100, 100). n goes straight to makeGate: a number of inputs for the wide
// gates, the half period for the clock, and 0 for kinds that fix their own pins.
struct FigureCase {
    const char* name;
    int kind, n;
    int colour;
    std::vector<Pixel> painted;  // pixels the figure must cover
    std::vector<Pixel> clear;    // pixels it must leave alone
};

// Anchor (100, 100), 2 inputs where a kind has a choice.
const FigureCase figureCases[] = {
    {"And",
     kindAnd,
     2,
     1,
     {{100, 90},
      {105, 90},
      {100, 110},
      {105, 110},
      {105, 100},
      {105, 95},
      {110, 95},
      {110, 105},
      {85, 100},
      {90, 100},
      {100, 90},
      {93, 93}},
     {{111, 95}, {84, 100}, {106, 100}, {101, 100}, {110, 100}}},
    {"Nand",
     kindNand,
     2,
     5,
     {{90, 100}, {86, 100}, {88, 98}, {88, 102}, {85, 100}, {80, 100}, {110, 105}},
     {{88, 100}, {79, 100}}},
    {"Or",
     kindOr,
     2,
     4,
     {{100, 90}, {105, 90}, {100, 110}, {105, 110}, {110, 95}, {83, 100}, {80, 100}, {103, 100}},
     {{79, 100}, {104, 100}, {106, 100}}},
    {"Nor", kindNor, 2, 9, {{83, 100}, {79, 100}, {81, 98}, {78, 100}, {75, 100}, {103, 100}}, {{81, 100}, {74, 100}}},
    {"Not",
     kindNot,
     1,
     14,
     {{102, 100}, {110, 96}, {110, 104}, {110, 100}, {115, 100}, {98, 100}, {90, 100}, {100, 98}},
     {{100, 100}, {116, 100}, {89, 100}, {111, 96}}},
    {"Switch",
     kindSwitch,
     0,
     6,
     {{105, 100}, {100, 95}, {93, 93}, {107, 107}, {93, 107}, {85, 100}, {90, 100}},
     {{100, 100}, {84, 100}, {108, 100}}},
    {"Led", kindLed, 1, 2, {{100, 100}, {95, 100}, {85, 100}, {90, 95}, {90, 105}}, {{90, 100}, {101, 100}, {84, 100}}},
    // An OR's figure with a second back arc, whose middle is at (106, 100),
    // short of the pins.
    {"Xor",
     kindXor,
     2,
     3,
     {{100, 90}, {105, 90}, {110, 95}, {110, 105}, {83, 100}, {80, 100}, {103, 100}, {106, 100}},
     {{79, 100}, {104, 100}, {105, 100}, {107, 100}, {111, 95}}},
    {"Xnor",
     kindXnor,
     2,
     11,
     {{83, 100}, {81, 98}, {78, 100}, {75, 100}, {103, 100}, {106, 100}},
     {{81, 100}, {74, 100}, {107, 100}}},
    // A switch's square and stub, a square wave inside.
    {"Clock",
     kindClock,
     5,
     10,
     {{93, 93}, {107, 107}, {93, 107}, {85, 100}, {90, 100}, {95, 103}, {98, 97}, {102, 97}, {105, 103}},
     {{100, 100}, {84, 100}, {108, 100}, {100, 103}}},
    // A box with Q's stub on the left, the pins' stubs on the right and a
    // wedge at the clock input.
    {"DFlipFlop",
     kindDFlipFlop,
     0,
     7,
     {{90, 90},
      {105, 90},
      {90, 110},
      {105, 110},
      {106, 95},
      {110, 95},
      {110, 105},
      {85, 100},
      {89, 100},
      {102, 105},
      {104, 103},
      {104, 107}},
     {{111, 95}, {111, 105}, {84, 100}, {101, 100}, {103, 95}, {110, 100}}},
    {"JkFlipFlop",
     kindJkFlipFlop,
     0,
     7,
     {{90, 85}, {105, 115}, {110, 90}, {110, 100}, {110, 110}, {102, 100}, {104, 98}, {85, 100}},
     {{111, 100}, {84, 100}, {103, 90}, {103, 110}, {90, 84}}},
    // A frame, the pins of a to g down its right side and a digit whose
    // segments stop short of its corners.
    {"Display",
     kindDisplay,
     0,
     2,
     {{70, 65},
      {105, 135},
      {110, 70},
      {110, 130},
      {80, 76},
      {94, 76},
      {96, 78},
      {96, 98},
      {96, 102},
      {80, 100},
      {94, 124},
      {78, 110},
      {78, 90}},
     {{78, 76}, {96, 76}, {78, 100}, {96, 100}, {87, 88}, {111, 70}, {110, 65}, {69, 100}}},
};

class Figures : public ::testing::Test {
protected:
    // The screen outlives a single test, so pixels left by the previous one would spoil the blank
    // checks.
    void SetUp() override { resetPlatform(nullptr); }

    // Scans the full screen rather than the figure's surroundings, so a stray pixel far from the
    // anchor is found too. Blank means colour 0.
    static bool screenIsBlank() {
        const Framebuffer& fb = platform().screen;
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x)
                if (fb.get(x, y) != 0) return false;
        return true;
    }
};

TEST_F(Figures, WorkedExamplesLandOnTheirPixelsAndEraseCleanly) {
    for (const FigureCase& c : figureCases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per row of the table; without this reset one figure
        // that erases badly would make the rows after it fail as well.
        resetPlatform(nullptr);
        std::unique_ptr<Gate> g(makeGate(c.kind, c.n));
        g->setPosition(100, 100);
        g->draw(1);
        // Expectations rather than assertions, so one run lists each wrong pixel of a figure
        // instead of stopping at the first.
        for (Pixel p : c.painted) EXPECT_EQ(getpixel(p.x, p.y), c.colour) << p.x << "," << p.y;
        for (Pixel p : c.clear) EXPECT_EQ(getpixel(p.x, p.y), 0) << p.x << "," << p.y;
        // Erasing has to reach each pixel that draw(1) touched, including those the table doesn't
        // list.
        g->draw(0);
        EXPECT_TRUE(screenIsBlank());
    }
}

TEST_F(Figures, WideGatesEraseCleanlyAtEveryInputCount) {
    // Relies on And, Nand, Or and Nor having consecutive codes.
    for (int kind = kindAnd; kind <= kindNor; ++kind)
        for (int n : {1, 3, 5, 12, 20}) {
            resetPlatform(nullptr);
            std::unique_ptr<Gate> g(makeGate(kind, n));
            // The figure grows with n: 20 inputs take 100 pixels above and below the anchor, and
            // an OR's hit area reaches 200 to its left, so (300, 240) leaves room where (100, 100)
            // would not.
            g->setPosition(300, 240);
            g->draw(1);
            g->draw(0);
            EXPECT_TRUE(screenIsBlank()) << "kind " << kind << " n " << n;
        }
}

TEST_F(Figures, XorGatesEraseCleanlyAtEveryInputCountAndSamplesToo) {
    for (int kind : {kindXor, kindXnor})
        for (int n : {1, 3, 5, 12, 20}) {
            resetPlatform(nullptr);
            std::unique_ptr<Gate> g(makeGate(kind, n));
            g->setPosition(300, 240);
            g->draw(1);
            g->draw(0);
            EXPECT_TRUE(screenIsBlank()) << "kind " << kind << " n " << n;
        }
    // A palette page is turned by erasing its samples.
    for (const KindInfo& k : allKinds()) {
        resetPlatform(nullptr);
        // The 2 counts for kinds that take a number; the flip-flops and the display ignore it.
        std::unique_ptr<Gate> g(makeGate(k.code, 2));
        g->setPosition(300, 240);
        g->drawSample(1);
        // Without this check a sample that paints nothing would pass the erase check below.
        EXPECT_FALSE(screenIsBlank()) << k.word;
        g->drawSample(0);
        EXPECT_TRUE(screenIsBlank()) << k.word;
    }
}

// The display's sample stands inside its palette row's frame, 48 pixels
// tall, where the display itself is 70.
TEST_F(Figures, TheDisplaysSampleFitsARowOfThePalette) {
    Display d;
    // The anchor is the middle of the row: 375 less 24 is 351 and 375 plus 24 is 399, the limits
    // tested below.
    d.setPosition(619, 375);
    d.drawSample(1);
    const Framebuffer& fb = platform().screen;
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            if (fb.get(x, y) != 0) { ASSERT_TRUE(x >= 580 && x <= 638 && y >= 351 && y <= 399) << x << "," << y; }
}

// In run mode a display paints each segment three pixels thick: lit in
// yellow, dark in dark grey; a clock fills its square with its state.
TEST_F(Figures, DisplaySegmentsAndTheClockShowTheirStateWithDrawTwo) {
    Display d;
    d.setPosition(100, 100);
    // Bits 0 and 6 stand for the two ends of a to g. Bits 1 to 5 are clear, so b and d must come
    // out dark.
    d.value = 0b1000001;  // a and g
    d.draw(2);
    // Segment a runs along y = 76, so rows 75 to 77 must all be lit; x = 87 is midway between its
    // ends at 80 and 94.
    EXPECT_EQ(getpixel(87, 76), 14) << "a lit";
    EXPECT_EQ(getpixel(87, 75), 14) << "three pixels thick";
    EXPECT_EQ(getpixel(87, 77), 14);
    EXPECT_EQ(getpixel(87, 100), 14) << "g lit";
    EXPECT_EQ(getpixel(96, 88), 8) << "b dark";
    EXPECT_EQ(getpixel(87, 124), 8) << "d dark";
    EXPECT_EQ(getpixel(70, 100), 2) << "the frame stays green";

    Clock c(5);
    c.setPosition(300, 100);
    c.draw(2);
    // A new clock is off, which leaves the middle of its square black.
    EXPECT_EQ(getpixel(300, 100), 0);
    c.toggle();
    c.draw(2);
    EXPECT_EQ(getpixel(300, 100), 14) << "on: the square filled yellow";
    // The wave and the outline must be painted after the fill; in the other order this pixel would
    // read 14.
    EXPECT_EQ(getpixel(298, 97), 10) << "the wave over it";
    EXPECT_EQ(getpixel(293, 100), 10);
}

TEST_F(Figures, WireIsOneLineInColourTwelve) {
    Connector w;
    w.setIn(100, 50);
    w.setOut(140, 50);
    w.draw(1);
    for (int x = 100; x <= 140; ++x) EXPECT_EQ(getpixel(x, 50), 12);
    // The pixels just past both ends stay black, so the wire covers exactly 100 to 140.
    EXPECT_EQ(getpixel(99, 50), 0);
    EXPECT_EQ(getpixel(141, 50), 0);
    w.draw(0);
    EXPECT_TRUE(screenIsBlank());
}

TEST_F(Figures, StateDiscShowsOnlyWithDrawTwoAndSurvivesAnErase) {
    Switch s;
    s.setPosition(100, 100);
    s.draw(1);
    // Mode 1 paints the outline alone, whatever the state.
    EXPECT_EQ(getpixel(100, 100), 0);
    s.toggle();
    s.draw(2);
    EXPECT_EQ(getpixel(100, 100), 14);
    EXPECT_EQ(getpixel(103, 100), 14);
    EXPECT_EQ(getpixel(105, 100), 6) << "the outline stays brown";
    // The erase covers the outline and stub but not the disc, so code that wants the disc gone has
    // to paint it separately, as the off state does below.
    s.draw(0);
    EXPECT_EQ(getpixel(100, 100), 14) << "erasing leaves the disc";
    s.toggle();
    s.draw(2);
    EXPECT_EQ(getpixel(100, 100), 0) << "an off switch paints its disc black";
    EXPECT_EQ(getpixel(103, 100), 0);

    Led led;
    led.setPosition(100, 100);
    // Set by hand, since painting needs no source or evaluation, just the stored value.
    led.value = 1;
    led.draw(2);
    // An LED's anchor is its input pin, so the disc's middle lies 10 pixels to the left, at x =
    // 90, and its outline reaches x = 85.
    EXPECT_EQ(getpixel(90, 100), 14);
    EXPECT_EQ(getpixel(85, 100), 2);
}

}  // namespace
