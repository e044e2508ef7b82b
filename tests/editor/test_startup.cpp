#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/png_io.h"
#include "support/session.h"

namespace {

// The start-up screen as `logicpad-tool replay` snaps it.
class StartupScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir();
        writeFile("start.txt", "snap start.png\n");
        std::string cmd = std::string(LOGICPAD_TOOL) + " replay start.txt";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        ASSERT_TRUE(readPng("start.png", pixels, w, h));
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 480);
    }
    static void TearDownTestSuite() { delete dir; }

    static int at(int x, int y) { return pixels[y * w + x]; }

    static void expectLine(int x1, int y1, int x2, int y2, int colour) {
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y) ASSERT_EQ(at(x, y), colour) << "at " << x << "," << y;
    }

    // Some pixel of the colour lies in the box, none outside the colours allowed.
    static int countIn(int x1, int y1, int x2, int y2, int colour) {
        int n = 0;
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y) n += at(x, y) == colour;
        return n;
    }

    static TempDir* dir;
    static std::vector<uint8_t> pixels;
    static int w, h;
};

TempDir* StartupScreen::dir = nullptr;
std::vector<uint8_t> StartupScreen::pixels;
int StartupScreen::w = 0;
int StartupScreen::h = 0;

TEST_F(StartupScreen, CommandButtonsShareTheirEdgesAlongTheBottom) {
    expectLine(120, 459, 420, 459, 1);
    expectLine(120, 479, 420, 479, 1);
    for (int x : {120, 180, 240, 300, 360, 420}) expectLine(x, 459, x, 479, 1);
    EXPECT_EQ(at(119, 469), 0);
    EXPECT_EQ(at(421, 469), 0);
    // Labels centred, rounded toward the top left, in the normal blue.
    const int labelX[] = {130, 194, 254, 318, 374};
    const int letters[] = {5, 4, 4, 3, 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_GT(countIn(labelX[i], 465, labelX[i] + 8 * letters[i] - 1, 472, 1), 0) << "label " << i;
        EXPECT_EQ(countIn(labelX[i] - 3, 461, labelX[i] - 1, 477, 1), 0) << "left of label " << i;
        EXPECT_EQ(countIn(121 + 60 * i, 460, 179 + 60 * i, 477, 4), 0) << "no pressed look";
    }
}

TEST_F(StartupScreen, PaletteColumnHeadingAndSamples) {
    expectLine(579, 0, 579, 479, 8);
    expectLine(639, 0, 639, 479, 8);
    expectLine(579, 0, 639, 0, 8);
    expectLine(579, 479, 639, 479, 8);
    EXPECT_GT(countIn(589, 20, 628, 27, 14), 20) << "GATES in yellow";
    EXPECT_EQ(countIn(580, 10, 638, 19, 14) + countIn(580, 28, 638, 40, 14), 0);
    // No highlight frame shows.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(countIn(580, 51 + 50 * i, 638, 51 + 50 * i, 14), 0);
    // One pixel of each sample's figure, in its colour.
    struct Sample {
        int x, y, colour;
    };
    const Sample samples[] = {
        {614, 65, 1},    // And(2) at (614, 75): top edge
        {619, 125, 5},   // Nand back
        {614, 165, 4},   // Or top edge
        {619, 215, 9},   // Nor top edge end
        {619, 275, 14},  // Not back at (609 + 10, 275)
        {624, 325, 2},   // Led pin at its anchor
        {607, 375, 6},   // Switch square's left edge
        {594, 410, 12},  // wire start
        {624, 440, 12},  // wire end
    };
    for (const Sample& s : samples) EXPECT_EQ(at(s.x, s.y), s.colour) << s.x << "," << s.y;
}

TEST_F(StartupScreen, WorkAreaFrameDotGridStatusAndLamp) {
    expectLine(0, 0, 569, 0, 4);
    expectLine(0, 449, 569, 449, 4);
    expectLine(0, 0, 0, 449, 4);
    expectLine(569, 0, 569, 449, 4);
    int dots = 0;
    for (int x = 1; x < 569; ++x)
        for (int y = 1; y < 449; ++y) {
            bool dot = x % 10 == 0 && y % 10 == 0;
            ASSERT_EQ(at(x, y), dot ? 4 : 0) << x << "," << y;
            dots += dot;
        }
    EXPECT_EQ(dots, 56 * 44) << "dots off the frame lines";
    EXPECT_GT(countIn(0, 465, 47, 472, 6), 10) << "Status in brown";
    EXPECT_EQ(at(60, 469), 4);
    EXPECT_EQ(at(55, 469), 4) << "the lamp's outline";
    EXPECT_EQ(at(60, 464), 4);
    EXPECT_EQ(at(66, 469), 0);
}

}  // namespace
