// Closing the window (the end of a replay script) or an interrupt ends the
// program from every modal step, and leaves nothing made or written half.
//
// The store is released at shutdown, so what the quitting pass did is read
// from the screen the program left and from the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dia/dia.h"
#include "digital/gate.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "support/session.h"

using namespace gesture;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// The folder's files with their contents, hidden ones included.
Files folder() {
    Files files;
    for (const auto& e : std::filesystem::directory_iterator("."))
        files.emplace_back(e.path().filename().string(), readFile(e.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

struct Pixel {
    int x, y, colour;
};

struct QuitCase {
    const char* where;
    Files before;                   // files in the folder at the start
    std::vector<std::string> args;  // the command line
    std::string script;             // ends inside the modal step
    Files after;
    std::vector<Pixel> screen;  // pixels of the screen left behind
};

// A press on palette sample `kind`, without the number a gate asks for.
std::string pickSample(int kind) {
    std::string s = place(kind, 3);
    return s.substr(0, s.find("type"));
}

// A gate of 3 inputs placed at (30, 30) would have its right edge here.
const Pixel noGate{35, 30, 0};
const Pixel gatePlaced{35, 30, 1};
// The left edge of a switch at (200, 100).
const Pixel noLoadedSwitch{193, 100, 0};

void runQuitCase(const QuitCase& c) {
    SCOPED_TRACE(c.where);
    TempDir dir;
    for (const auto& [name, text] : c.before) writeFile(name, text);
    SessionResult r = runSession(c.script, c.args);
    EXPECT_FALSE(r.stalled) << "the program ended";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(folder(), c.after);
    for (const Pixel& p : c.screen) EXPECT_EQ(getpixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
}

TEST(Quit, EveryDialogGivesWayWhenTheWindowCloses) {
    const Files sw = {{"ab", "6 200 100 0\n"}};
    const QuitCase cases[] = {
        {"the number dialog", {}, {}, pickSample(kindAnd) + "type 3\n", {}, {noGate}},
        {"the number dialog, control: with Enter", {}, {}, place(kindAnd, 3), {}, {gatePlaced}},
        {"the name dialog of Save", {}, {}, place(kindSwitch) + button(2) + "type ab\n", {}, {}},
        {"the name dialog of Save, control: with Enter",
         {},
         {},
         place(kindSwitch) + button(2) + typeLine("ab"),
         {{"ab", "6 30 30 0\n"}},
         {}},
        {"the name dialog of Open", sw, {}, button(1) + "type ab\n", sw, {noLoadedSwitch}},
        {"the message of an empty Save", {}, {}, button(2), {}, {}},
        {"the confirmation of a Save",
         {},
         {},
         place(kindSwitch) + button(2) + typeLine("q"),
         {{"q", "6 30 30 0\n"}},
         {}},
        {"the message of a missing start-up file", sw, {"nothere"}, "", sw, {}},
    };
    for (const QuitCase& c : cases) runQuitCase(c);
}

struct GestureCase {
    const char* where;
    std::string steps;
    bool wire;
};

TEST(Quit, TheWireGestureMakesNoWireUnlessItsReleaseCame) {
    // An AND gate whose lower input is at (160, 100) and a switch whose
    // output is at (185, 100): the pins a wire between them would join.
    const std::string pins = "0 150 95 2\n6 200 100 0\n";
    const GestureCase cases[] = {
        {"control: press, move, release", "move 185 100\ndown\nmove 160 100\nup\n", true},
        {"after the press and a move", "move 185 100\ndown\nmove 160 100\n", false},
        {"right after the press", "move 185 100\ndown\n", false},
        {"before the press", "move 185 100\n", false},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.where);
        TempDir dir;
        writeFile("pins", pins);
        SessionResult r = runSession(pickSample(kindConnector) + c.steps, {"pins"});
        EXPECT_FALSE(r.stalled);
        int red = 0;
        for (int x = 162; x <= 183; ++x) red += getpixel(x, 100) == 12;
        EXPECT_EQ(red, c.wire ? 22 : 0);
        // The connection marker a wire from the switch's output gets, even
        // one that begins and ends there.
        EXPECT_EQ(getpixel(184, 99), c.wire ? 4 : 0);
    }
}

struct DragCase {
    const char* where;
    std::string steps;
    int x, y;  // where the switch ends up
};

TEST(Quit, ADragEndsWhereItsLastStepPutTheElement) {
    const DragCase cases[] = {
        {"after two steps", "move 30 30\ndown\nmove 62 58\nmove 101 99\n", 100, 100},
        {"after one step", "move 30 30\ndown\nmove 62 58\n", 60, 60},
        {"right after the press", "move 30 30\ndown\n", 30, 30},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.where);
        TempDir dir;
        SessionResult r = runSession(place(kindSwitch) + c.steps);
        EXPECT_FALSE(r.stalled);
        // The switch's square, left and right edges at its row.
        EXPECT_EQ(getpixel(c.x - 7, c.y), 6);
        EXPECT_EQ(getpixel(c.x + 7, c.y), 6);
        if (c.x != 30) {
            EXPECT_EQ(getpixel(23, 30), 0) << "nothing left at the start";
            EXPECT_EQ(getpixel(37, 30), 0);
        }
    }
}

// An interrupt that arrives as the first dialog opens.
class InterruptAtFirstDialog {
public:
    InterruptAtFirstDialog() : saved(diaState().allocate) { diaState().allocate = &allocate; }
    ~InterruptAtFirstDialog() { diaState().allocate = saved; }

private:
    static void* allocate(std::size_t n) {
        requestQuitFromSignal();
        return std::malloc(n);
    }
    void* (*saved)(std::size_t);
};

TEST(Quit, AnInterruptEndsTheProgramFromTheDialogItArrivesIn) {
    // What the script goes on to do would save a file and place a switch,
    // were the interrupt not taken.
    const std::string later = place(kindSwitch) + button(2) + typeLine("late") + anyKey();
    const Pixel noSwitch{23, 30, 0};
    const QuitCase cases[] = {
        {"the number dialog", {}, {}, place(kindAnd, 3) + later, {}, {noGate, noSwitch}},
        {"the name dialog of Save", {}, {}, place(kindNot) + button(2) + typeLine("q") + anyKey() + later, {}, {}},
        {"a message box", {}, {}, button(2) + anyKey() + later, {}, {noSwitch}},
    };
    for (const QuitCase& c : cases) {
        InterruptAtFirstDialog interrupt;
        runQuitCase(c);
    }
}

// No step waits on a file: a snap into a FIFO that nobody reads is refused
// at once, the FIFO left a FIFO, and the program goes on to the end of its
// script. Should the snap wait for a reader all the same, the FIFO is read
// after five seconds, so the test fails instead of hanging.
TEST(Quit, ASnapIntoAFifoNeverWaitsForAReader) {
    TempDir dir;
    ASSERT_EQ(::mkfifo("fifo.png", 0600), 0);
    std::atomic<bool> done{false}, released{false};
    std::thread reader([&] {
        for (int k = 0; k < 500 && !done; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done) return;
        released = true;
        const int fd = ::open("fifo.png", O_RDONLY | O_NONBLOCK);
        char buffer[4096];
        for (int k = 0; k < 500 && !done; ++k)
            if (::read(fd, buffer, sizeof buffer) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::close(fd);
    });
    SessionResult r = runSession(place(kindNot) + "snap fifo.png\n" + place(kindSwitch) + idle());
    done = true;
    reader.join();
    EXPECT_FALSE(released) << "the snap waited for a reader";
    EXPECT_FALSE(r.stalled);
    EXPECT_EQ(r.last.elements.size(), 2u) << "the script went on past the snap";
    struct stat st;
    ASSERT_EQ(::lstat("fifo.png", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is neither replaced nor removed";
}

}  // namespace
