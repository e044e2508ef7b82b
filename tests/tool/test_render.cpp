// render: the editor's own screen, compared with what a replay of the same
// presses snaps, and its refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "editor/screen_layout.h"
#include "platform/headless/png_io.h"
#include "support/session.h"
#include "support/state_home.h"
#include "tool/circuits.h"

namespace {

// One byte a pixel, row after row, holding a colour number, which is what the tests compare. `at`
// checks no bounds, so x and y must lie inside w and h.
struct Picture {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    int at(int x, int y) const { return pixels[std::size_t(y * w + x)]; }
};

Picture read(const std::string& path) {
    Picture p;
    EXPECT_TRUE(readPng(path, p.pixels, p.w, p.h)) << path;
    return p;
}

// The presses are put straight in front of the snap line, so each of them must end in a newline;
// an empty string snaps the screen as it starts up.
Picture replaySnap(const std::string& presses, const std::string& circuit) {
    writeFile("script.txt", presses + "snap replay.png\n");
    ToolRun r = runTool({"replay", "script.txt", circuit});
    EXPECT_EQ(r.status, 0) << r.err;
    return read("replay.png");
}

TEST(Render, IsTheStartUpScreenAReplaySnaps) {
    TempDir dir;
    decoder().save("d.txt");
    ToolRun r = runTool({"render", "d.txt", "-o", "out.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The two pictures come by separate commands, render and replay, so a difference in how either
    // sets up the screen shows here.
    Picture got = read("out.png"), want = replaySnap("", "d.txt");
    EXPECT_EQ(got.w, 640);
    EXPECT_EQ(got.h, 480);
    EXPECT_TRUE(got.pixels == want.pixels);
}

// Only the editor looks after the state folder: a picture of a circuit
// neither tidies it nor names what is kept there.
TEST(Render, LeavesTheStateFolderAlone) {
    StateHome state;
    TempDir dir;
    decoder().save("d.txt");
    std::filesystem::create_directories(state.folder());
    // Two kinds of kept file: one made 40 days old below, so that tidying by age would have
    // something to remove, and one left new, which a start of the editor might speak of.
    const std::string old = state.folder() + "/cleared-2026-01-01-000000-99999999";
    const std::string gone = state.folder() + "/unsaved-2026-01-01-000000-99999999";
    writeFile(old, "4 100 100 1\n");
    writeFile(gone, "4 100 100 1\n");
    const auto monthsAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 40);
    std::filesystem::last_write_time(old, monthsAgo);
    ToolRun r = runTool({"render", "d.txt", "-o", "out.png", "--run", "10"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Empty error output shows that neither file was named, and the exact list after it that none
    // was removed or added.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(state.files(),
              (std::vector<std::string>{"cleared-2026-01-01-000000-99999999", "unsaved-2026-01-01-000000-99999999"}));
}

TEST(Render, RunIsTheScreenAfterPressingRunAndTheSwitches) {
    TempDir dir;
    halfAdder().save("h.txt");
    ToolRun r = runTool({"render", "h.txt", "-o", "out.png", "--run", "11"});
    ASSERT_EQ(r.status, 0) << r.err;
    Picture got = read("out.png");
    // The point is asked of the layout instead of written as numbers, so the script still presses
    // Run if the button moves.
    const Point run = gesture::buttonPoint(runButtonIndex);
    // The same state reached by hand: Run first, then a click for each 1 in "11", at the switches'
    // own places. The last move takes the pointer off the switch before the snap.
    Picture want = replaySnap(gesture::click(run.x, run.y) + "click 300 100\nclick 300 150\nmove 0 0\n", "h.txt");
    EXPECT_TRUE(got.pixels == want.pixels);
    // Both switches on, the carry LED (at (185, 200)) lit and the sum LED
    // (at (105, 125)) dark; the lamp green.
    EXPECT_EQ(got.at(300, 100), 14);
    EXPECT_EQ(got.at(300, 150), 14);
    // LEDs are read 10 pixels left of their anchors, 185 - 10 and 105 - 10, inside the lamp and
    // not on the point where the wire ends.
    EXPECT_EQ(got.at(175, 200), 14);
    EXPECT_EQ(got.at(95, 125), 0);
    EXPECT_EQ(got.at(standardLayout.statusLamp().x, standardLayout.statusLamp().y), 2);
}

// The small picture is the measure for the large one, so both must be made from the same circuit
// with the same switches.
TEST(Render, ScaleEnlargesPixelForPixel) {
    TempDir dir;
    norLatch(true).save("l.txt");
    ASSERT_EQ(runTool({"render", "l.txt", "-o", "one.png", "--run", "10"}).status, 0);
    ASSERT_EQ(runTool({"render", "l.txt", "-o", "three.png", "--run", "10", "--scale", "3"}).status, 0);
    Picture one = read("one.png"), three = read("three.png");
    ASSERT_EQ(three.w, 3 * 640);
    ASSERT_EQ(three.h, 3 * 480);
    int wrong = 0;
    // Division drops the remainder, so columns 0, 1 and 2 of the large picture all answer to
    // column 0 of the small one. Differences are counted, since a check on each of the 1920 x 1440
    // pixels could fail millions of times.
    for (int y = 0; y < three.h; ++y)
        for (int x = 0; x < three.w; ++x) wrong += three.at(x, y) != one.at(x / 3, y / 3);
    EXPECT_EQ(wrong, 0);
    // These two guard against a pair of pictures that agree but show the latch in the wrong state.
    EXPECT_EQ(one.at(265, 100), 14) << "set: Q lit";
    EXPECT_EQ(one.at(265, 200), 0) << "not Q dark";
}

TEST(Render, AScaledReplaySnapIsTheScaledRender) {
    TempDir dir;
    halfAdder().save("h.txt");
    ASSERT_EQ(runTool({"render", "h.txt", "-o", "out.png", "--scale", "2"}).status, 0);
    // The 2 is the snap's scale, and must mean the same as render's --scale 2.
    writeFile("script.txt", "snap replay.png 2\n");
    ToolRun r = runTool({"replay", "script.txt", "h.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    Picture rendered = read("out.png"), snapped = read("replay.png");
    EXPECT_EQ(snapped.w, 2 * 640);
    EXPECT_EQ(snapped.h, 2 * 480);
    EXPECT_TRUE(snapped.pixels == rendered.pixels);
}

TEST(Render, OverlappingSwitchesAreSetThroughTheirOwnParts) {
    TempDir dir;
    // Each switch's anchor lies in the other's square; each lights an LED
    // well away from both.
    Sketch s;
    // Five pixels apart, so a press at one switch's anchor could land on the other; render has to
    // find a spot that belongs to one alone.
    Point a = s.sw(300, 100).out, b = s.sw(300, 105).out;
    s.led(100, 100);
    s.led(100, 200);
    // The wires end on the LEDs' own anchors, which joins them without a pin to name.
    s.wire(a, Point{100, 100});
    s.wire(b, Point{100, 200});
    s.save("o.txt");
    // All four settings, so a press that turns the wrong switch, or both, shows in at least one:
    // for "10" the upper LED is lit and the lower dark.
    for (const char* bits : {"00", "10", "01", "11"}) {
        ToolRun r = runTool({"render", "o.txt", "-o", "out.png", "--run", bits});
        ASSERT_EQ(r.status, 0) << bits << r.err;
        Picture p = read("out.png");
        EXPECT_EQ(p.at(90, 100), bits[0] == '1' ? 14 : 0) << bits;
        EXPECT_EQ(p.at(90, 200), bits[1] == '1' ? 14 : 0) << bits;
    }
}

TEST(Render, ACircuitThatNeverSettlesIsStillDrawn) {
    TempDir dir;
    // A ring that keeps changing has no final state to wait for, so render must give up waiting
    // and still succeed. The LED checked is one that does not depend on the ring.
    notRing().save("r.txt");
    ToolRun r = runTool({"render", "r.txt", "-o", "out.png", "--run", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read("out.png").at(525 - 10, 300), 14) << "the steady LED shows its switch";
}

TEST(Render, RefusesWhatItCannotDo) {
    TempDir dir;
    halfAdder().save("h.txt");
    Sketch stacked;
    // Exactly on top of each other, unlike the pair five pixels apart above: neither has a part of
    // its own to press, so setting them is refused.
    stacked.sw(200, 100);
    stacked.sw(200, 100);
    stacked.save("stacked.txt");
    // Status 2 is for a request that is wrong in itself, 1 for a file that cannot be read or
    // written. The scales 0 and 17 lie just outside the range 1 to 16.
    struct Refusal {
        std::vector<std::string> args;
        int status;
        const char* mentions;
    } refusals[] = {
        {{"render", "h.txt"}, 2, "-o"},
        {{"render", "h.txt", "-o", "x.png", "--scale", "0"}, 2, "--scale"},
        {{"render", "h.txt", "-o", "x.png", "--scale", "2x"}, 2, "--scale"},
        {{"render", "h.txt", "-o", "x.png", "--scale", "17"}, 2, "--scale"},
        {{"render", "h.txt", "-o", "x.png", "--run", "1"}, 2, "1 digit for 2 switches"},
        {{"render", "stacked.txt", "-o", "x.png", "--run", "10"}, 2, "overlap"},
        {{"render", "absent.txt", "-o", "x.png"}, 1, "absent.txt"},
        {{"render", "h.txt", "-o", "no/such/dir/x.png"}, 1, "no/such/dir/x.png: cannot be written (No such file"},
        {{"render", "h.txt", "-o", "x.jpg"}, 2, "x.jpg: the picture is a PNG, so its name must end in .png"},
        {{"render", "h.txt", "-o", "png"}, 2, "its name must end in .png"},
        {{"render", "h.txt", "-o", "x.png", "-o", "y.png"}, 2, "-o is given twice"},
    };
    for (const Refusal& f : refusals) {
        ToolRun r = runTool(f.args);
        EXPECT_EQ(r.status, f.status) << f.mentions;
        EXPECT_NE(r.err.find(f.mentions), std::string::npos) << r.err;
    }
    // A refusal must leave no file behind, not even an empty one, whichever of the names it was
    // given.
    for (const char* refused : {"x.jpg", "png", "x.png", "y.png"})
        EXPECT_FALSE(std::filesystem::exists(refused)) << refused;
    // Upper case is a PNG's name all the same.
    EXPECT_EQ(runTool({"render", "h.txt", "-oX.PNG"}).status, 0);
    // The name was also joined to its option, -oX.PNG, which has to be read like the two apart.
    EXPECT_TRUE(std::filesystem::exists("X.PNG"));
}

}  // namespace
