/*
 * Scripts and pictures are checked here without a display. Replay tests parse a script into steps,
 * hand them to a backend and then poll it by hand, so that the state after each poll can be
 * compared with the step that should have caused it. Snapshots taken on the way are read back from
 * disk. The PNG tests write a patterned screen and read it both through the project's reader and
 * through plain libpng, so an error shared by writer and reader still shows. Each test works in
 * its own scratch directory, removed when it ends.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/atomic_write.h"
#include "platform/event_queue.h"
#include "platform/framebuffer.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/png_io.h"
#include "platform/input.h"
#include "platform/vga_palette.h"
#include "tool/replay_script.h"

namespace {

namespace fs = std::filesystem;

// The process id and the test name together keep tests apart when several run at once. It must be
// called while a test is current, since the name comes from gtest's running test; member
// initialisers of a fixture meet that.
fs::path scratchDir() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / ("logicpad-headless-" + std::to_string(getpid()) + "-" + test->name());
    fs::create_directories(dir);
    return dir;
}

class Replay : public testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir); }

    void load(const std::string& script) {
        std::vector<ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(parseScript(script, steps, error)) << error;
        // A whole new backend takes the place of the default one, so nothing of an earlier script
        // is left. Its snapshots go to disk through writeOutputFile.
        backend = HeadlessBackend(std::move(steps), writeOutputFile);
    }

    // One poll as pollEvents makes it: the script's step, then the queue.
    void pump() {
        backend.pump(screen, input, events);
        events.release(input);
    }

    // The program reading one key code, as getch does.
    int readKey() {
        // The queue must hold a code, as front() on an empty one is undefined. The backend is not
        // told of the read: the shorter queue is all that shows it.
        int code = input.keys.front();
        input.keys.pop_front();
        return code;
    }

    fs::path dir = scratchDir();
    Framebuffer screen;
    InputState input;
    EventQueue events;
    HeadlessBackend backend;
};

TEST_F(Replay, EachPollTakesExactlyOneStep) {
    // A click is three polls (move, press, release) and a drag four, which makes the seven rows
    // below. The last number of each command is the button mask.
    load("click 30 40 2\ndrag 1 2 3 4 5\n");
    struct Seen {
        int x, y, buttons;
    };
    const Seen expected[] = {
        {30, 40, 0}, {30, 40, 2}, {30, 40, 0},             // click
        {1, 2, 0},   {1, 2, 5},   {3, 4, 5},   {3, 4, 0},  // drag: the move happens while held
    };
    for (const Seen& e : expected) {
        pump();
        EXPECT_EQ(input.x, e.x);
        EXPECT_EQ(input.y, e.y);
        EXPECT_EQ(input.buttons, e.buttons);
        EXPECT_FALSE(input.quit);
    }
    // The script counts as done once its last step is taken, while quit is still false; with no
    // snap at the end, quit needs one more poll.
    EXPECT_TRUE(backend.scriptDone());
}

TEST_F(Replay, MovesAreKeptOnTheScreen) {
    // Each coordinate is clamped on its own: -5 becomes 0 and 700 becomes 479, then 900 becomes
    // 639 and -1 becomes 0.
    load("move -5 700\nmove 900 -1");
    pump();
    EXPECT_EQ(input.x, 0);
    EXPECT_EQ(input.y, 479);
    pump();
    EXPECT_EQ(input.x, 639);
    EXPECT_EQ(input.y, 0);
}

TEST_F(Replay, EndsTheProgramAfterTheLastStep) {
    load("down 3");
    pump();
    EXPECT_EQ(input.buttons, 3);
    EXPECT_FALSE(input.quit);
    // Nothing is left to play, so this poll asks the program to quit and also lets go of the
    // buttons still held, 3 going back to 0.
    pump();
    EXPECT_TRUE(input.quit);
    EXPECT_EQ(input.buttons, 0);
}

TEST_F(Replay, StopsAProgramThatRunsOnAfterItsScript) {
    load("up");
    // The limit counts polls after the script's end: the first pump takes "up", the next three are
    // allowed, and the fifth pump in all throws.
    backend.setPollLimit(3);
    pump();
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(pump()) << i;
    EXPECT_THROW(pump(), ReplayStalled);
}

TEST_F(Replay, KeysBeingReadHoldBackWhatFollows) {
    load("key 0 83\nmove 9 9\ntype ab\nmove 7 7");
    pump();
    // Both codes arrive in a single poll, so a program that reads a pair never finds only half of
    // it.
    ASSERT_EQ(input.keys.size(), 2u);
    EXPECT_EQ(readKey(), 0);
    pump();  // one of the two was read: the move waits
    EXPECT_EQ(input.x, 0);
    EXPECT_EQ(readKey(), 83);
    pump();
    EXPECT_EQ(input.x, 9);

    pump();
    EXPECT_EQ(readKey(), 'a');
    EXPECT_EQ(readKey(), 'b');
    pump();  // all read: the script goes on
    EXPECT_EQ(input.x, 7);
}

TEST_F(Replay, KeysNobodyReadsDoNotStopTheScript) {
    load("key 1 2 3\nmove 5 5\ndown\nup");
    pump();
    EXPECT_EQ(readKey(), 1);
    // Three codes were queued and one was read, so this poll waits. The next one finds no further
    // read and lets the move run although two codes remain.
    pump();  // held: a key was read since the last poll
    EXPECT_EQ(input.x, 0);
    // Now in a loop that reads no keys, such as a drag.
    pump();
    EXPECT_EQ(input.x, 5);
    pump();
    EXPECT_EQ(input.buttons, 1);
    pump();
    EXPECT_EQ(input.buttons, 0);
    EXPECT_EQ(input.keys.size(), 2u);
}

TEST_F(Replay, SnapShowsTheScreenAfterTheStepBeforeIt) {
    const std::string first = (dir / "first.png").string(), second = (dir / "second.png").string();
    // A snap takes no poll of its own. It waits for the poll after the step before it, when the
    // program has had its chance to draw, and that same poll goes on to the next step.
    load("move 1 1\nsnap " + first + "\nsnap " + second + "\nmove 2 2\nsnap " + first + ".end");
    pump();
    screen.set(10, 20, 12);  // the program's answer to the move
    pump();                  // both snaps, then the next move in the same poll
    EXPECT_EQ(input.x, 2);
    // Drawn after the snaps were taken, so finding 3 in a file instead of 12 would mean the
    // picture was captured or written too late.
    screen.set(10, 20, 3);
    for (const std::string& path : {first, second}) {
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(readPng(path, pixels, w, h)) << path;
        ASSERT_EQ(pixels.size(), std::size_t(screenWidth * screenHeight));
        EXPECT_EQ(pixels[20 * screenWidth + 10], 12);
    }
    // The third snap follows "move 2 2", which has only just been delivered, so its file must not
    // exist before the next poll.
    EXPECT_FALSE(fs::exists(first + ".end"));
    pump();  // the last snap, and with it the end
    EXPECT_TRUE(fs::exists(first + ".end"));
    EXPECT_TRUE(input.quit);
    EXPECT_TRUE(backend.snapFailures().empty());
}

TEST_F(Replay, AScaledSnapRepeatsEachPixel) {
    const std::string path = (dir / "big.png").string();
    load("move 1 1\nsnap " + path + " 3");
    pump();
    screen.set(0, 0, 9);
    screen.set(1, 0, 14);
    screen.set(639, 479, 12);
    pump();
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(readPng(path, pixels, w, h));
    ASSERT_EQ(w, 3 * screenWidth);
    ASSERT_EQ(h, 3 * screenHeight);
    auto at = [&](int x, int y) { return int(pixels[std::size_t(y) * w + x]); };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(at(x, y), x < 3 ? 9 : 14) << x << "," << y;
    // Row 3 of the large picture is the first one made from source row 1, as 3 / 3 = 1.
    EXPECT_EQ(at(0, 3), screen.get(0, 1));
    EXPECT_EQ(at(w - 1, h - 1), 12);
    // The last source pixel covers columns 1917 to 1919 of 1920, so w - 3 still belongs to it and
    // w - 4 (1916 / 3 = 638) belongs to its neighbour.
    EXPECT_EQ(at(w - 3, h - 3), 12);
    EXPECT_EQ(at(w - 4, h - 1), screen.get(638, 479));
}

TEST_F(Replay, ASnapThatCannotBeWrittenIsRecorded) {
    load("up\n\nsnap " + (dir / "missing" / "x.png").string() + "\nmove 4 4");
    pump();
    pump();
    EXPECT_EQ(input.x, 4);  // and the script goes on
    ASSERT_EQ(backend.snapFailures().size(), 1u);
    EXPECT_EQ(backend.snapFailures()[0].line, 3);
    EXPECT_EQ(backend.snapFailures()[0].why, "No such file or directory");
}

// A picture that uses every colour in every position class.
void paintPattern(Framebuffer& fb) {
    // Since 7 and 16 share no factor, each block of 16 pixels along a row holds all 16 colours.
    // The x / 16 term shifts each block by one: (0, 0) is 0 but (16, 0) is 113 % 16 = 1.
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) fb.set(x, y, (x * 7 + y * 3 + x / 16) % 16);
}

// What the file itself says: its colour type, its palette and its raw
// palette indices.
struct RawPng {
    int colourType = -1;
    std::vector<unsigned> palette;
    std::vector<uint8_t> indices;
    int w = 0, h = 0;
};

RawPng readRaw(const std::string& path) {
    RawPng raw;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return raw;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a nonzero value. The reading is
    // then skipped and the cleanup below still runs.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_info(png, info);
        raw.colourType = png_get_color_type(png, info);
        raw.w = int(png_get_image_width(png, info));
        raw.h = int(png_get_image_height(png, info));
        png_colorp colours = nullptr;
        int count = 0;
        // The palette belongs to libpng and goes away with the read struct, so each entry is
        // copied out, packed as 0xRRGGBB to compare with vgaPalette.
        if (png_get_PLTE(png, info, &colours, &count))
            for (int i = 0; i < count; ++i)
                raw.palette.push_back(unsigned(colours[i].red) << 16 | colours[i].green << 8 | colours[i].blue);
        // Indices of fewer than 8 bits are spread to one byte each, values unchanged. The update
        // call has to follow, or png_get_rowbytes would still give the packed size: 320 bytes for
        // 640 pixels of 4 bits.
        png_set_packing(png);
        png_read_update_info(png, info);
        std::vector<uint8_t> row(png_get_rowbytes(png, info));
        for (int y = 0; y < raw.h; ++y) {
            png_read_row(png, row.data(), nullptr);
            raw.indices.insert(raw.indices.end(), row.begin(), row.begin() + raw.w);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return raw;
}

// A picture written as the programs write theirs.
bool writePng(const Framebuffer& screen, const std::string& path, int scale = 1) {
    std::string bytes, why;
    return encodePng(screen, scale, bytes) && writeOutputFile(path, bytes, why);
}

class PngFiles : public testing::Test {
protected:
    void SetUp() override { paintPattern(screen); }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const char* name) const { return (dir / name).string(); }

    fs::path dir = scratchDir();
    Framebuffer screen;
};

TEST_F(PngFiles, PaletteIndexIsTheColourNumber) {
    ASSERT_TRUE(writePng(screen, file("s.png")));
    RawPng raw = readRaw(file("s.png"));
    EXPECT_EQ(raw.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(raw.palette, std::vector<unsigned>(vgaPalette, vgaPalette + 16));
    ASSERT_EQ(raw.w, screenWidth);
    ASSERT_EQ(raw.h, screenHeight);
    // The size checks above must come first: they make the index count equal to the screen's, so
    // std::equal stays inside the screen's buffer.
    EXPECT_TRUE(std::equal(raw.indices.begin(), raw.indices.end(), screen.data()));
}

TEST_F(PngFiles, ReadsBackWhatWasWrittenAtEveryScale) {
    for (int scale : {1, 3}) {
        ASSERT_TRUE(writePng(screen, file("s.png"), scale));
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(readPng(file("s.png"), pixels, w, h));
        ASSERT_EQ(w, screenWidth * scale);
        ASSERT_EQ(h, screenHeight * scale);
        // Mismatches are counted and checked once, because at scale 3 there are 1920 * 1440 pixels
        // and one failure message for each would bury the result.
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) wrong += pixels[std::size_t(y * w + x)] != screen.get(x / scale, y / scale);
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

// Screenshots come as plain RGB: they read as colour numbers too, as long as
// every pixel is one of the 16 colours.
TEST_F(PngFiles, ReadsRgbImagesByColour) {
    const unsigned colours[2][3] = {{vgaPalette[14], vgaPalette[0], vgaPalette[9]},
                                    {vgaPalette[9], vgaPalette[4], 0x123456}};
    for (int lastIsVga : {1, 0}) {
        std::vector<uint8_t> rgb;
        for (int i = 0; i < 6; ++i) {
            // In the first pass the sixth pixel is swapped for palette colour 15, so the read
            // succeeds; in the second it stays 0x123456 and this one pixel must fail the whole
            // read.
            unsigned c = i == 5 && lastIsVga ? vgaPalette[15] : colours[i / 3][i % 3];
            rgb.insert(rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 3;
        image.height = 2;
        image.format = PNG_FORMAT_RGB;
        // A row stride of 0 tells libpng that the rows are packed tightly, here 9 bytes each.
        ASSERT_TRUE(png_image_write_to_file(&image, file("rgb.png").c_str(), 0, rgb.data(), 0, nullptr));
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_EQ(readPng(file("rgb.png"), pixels, w, h), bool(lastIsVga));
        if (lastIsVga) { EXPECT_EQ(pixels, (std::vector<uint8_t>{14, 0, 9, 9, 4, 15})); }
    }
}

TEST_F(PngFiles, FailuresAreReported) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_FALSE(readPng(file("absent.png"), pixels, w, h));
    {
        FILE* f = std::fopen(file("junk.png").c_str(), "wb");
        // The eight signature bytes are right and only what follows is not PNG data, so checking
        // the signature alone would not reject this file.
        std::fputs("\x89PNG\r\n\x1a\n not really", f);
        std::fclose(f);
    }
    EXPECT_FALSE(readPng(file("junk.png"), pixels, w, h));
    EXPECT_FALSE(writePng(screen, dir.string()));  // a directory
    EXPECT_FALSE(writePng(screen, file("no/such/dir.png")));
    EXPECT_FALSE(writePng(screen, file("s.png"), 0));
}

}  // namespace
