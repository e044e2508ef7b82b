#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dia/dia.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/text_input.h"

namespace {

// Hands a dialog its keys in batches. Whenever the dialog has used up the
// keys it holds, the screen is copied and the next batch goes in; with no
// batch left it quits, which a dialog reads as Esc, so no test can hang.
class KeyFeeder : public Backend {
public:
    std::deque<std::vector<int>> batches;
    std::vector<Framebuffer> snaps;
    std::vector<TextInput> told;  // what the dialog said it waits for, in order

    bool open(Framebuffer&) override { return true; }
    void close() override {}
    void pump(Framebuffer& screen, const InputState&, EventQueue& events) override {
        snaps.push_back(screen);
        if (batches.empty()) {
            events.pushQuit();
            return;
        }
        events.pushKeys(batches.front());
        batches.pop_front();
    }
    void textInputChanged(const TextInput& wanted) override { told.push_back(wanted); }
};

struct Box {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

const Box nameBox{207, 224, 432, 254};
const Box numberBox{194, 224, 444, 254};
const char* const namePrompt = "Enter File Name:-";
const char* const numberPrompt = "Enter Number of Inputs:-";

std::vector<int> codes(const std::string& s) { return {s.begin(), s.end()}; }

// The first pixel, inside or outside the box, at which two screens differ;
// empty when they agree there.
std::string difference(const Framebuffer& a, const Framebuffer& b, const Box& box, bool inside) {
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
            if (box.contains(x, y) == inside && a.get(x, y) != b.get(x, y)) {
                std::ostringstream out;
                out << "(" << x << ", " << y << "): " << a.get(x, y) << " vs " << b.get(x, y);
                return out.str();
            }
    return "";
}

std::string differenceAnywhere(const Framebuffer& a, const Framebuffer& b) {
    return difference(a, b, Box{0, 0, -1, -1}, false);
}

// What a box should look like: blue border, black inside, the text in red
// 10 pixels in, and for an entry box the typed text and the 9-pixel caret in
// brown.
Framebuffer boxLook(const Box& b, const char* text, const char* typed = nullptr, int firstX = 0, int caretX = 0) {
    Framebuffer fb;
    fb.clear(0);
    Painter p(fb);
    p.setColor(1);
    p.rectangle(b.left, b.top, b.right, b.bottom);
    p.setColor(4);
    p.outText(b.left + 10, b.top + 10, text);
    if (typed) {
        p.setColor(6);
        p.outText(firstX, b.top + 10, typed);
        p.line(caretX, b.top + 9, caretX, b.top + 17);
    }
    return fb;
}

struct HeapLog {
    bool fail = false;
    int allocations = 0;
    int releases = 0;
    std::size_t size = 0;
    void* given = nullptr;
    void* freed = nullptr;
};
HeapLog heapLog;

void* logAllocate(std::size_t n) {
    ++heapLog.allocations;
    heapLog.size = n;
    heapLog.given = heapLog.fail ? nullptr : std::malloc(n);
    return heapLog.given;
}

void logRelease(void* p) {
    ++heapLog.releases;
    heapLog.freed = p;
    std::free(p);
}

class DiaTest : public ::testing::Test {
protected:
    KeyFeeder feeder;
    Framebuffer before;

    void SetUp() override {
        resetPlatform(&feeder);
        int gd = 0, gm = 0;
        initgraph(&gd, &gm, ".");
        diaState() = DiaState{};
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x) platform().screen.set(x, y, (x * 7 + y * 3) % 16);
        before = platform().screen;
    }
    void TearDown() override {
        closegraph();
        diaState() = DiaState{};
        resetPlatform(nullptr);
    }

    // Ready for the next case of a table.
    void fresh(const std::vector<int>& keys, bool quit = false) {
        InputState& in = platform().input;
        in.keys.assign(keys.begin(), keys.end());
        in.quit = quit;
        feeder.snaps.clear();
        feeder.batches.clear();
        feeder.told.clear();
    }

    void expectClosedCleanly(int colour) {
        EXPECT_EQ(differenceAnywhere(platform().screen, before), "");
        EXPECT_EQ(getcolor(), colour);
        EXPECT_EQ(platform().painter.getFillColor(), 0);
        EXPECT_EQ(diaState().screen_ptr, nullptr);
    }
};

TEST_F(DiaTest, MessageBoxIsCentredAroundItsTextAndPutsTheScreenBack) {
    const struct {
        const char* text;
        Box border;
    } cases[] = {
        {"No circuit to Save", {237, 225, 401, 253}},
        {"File could not be Opened", {213, 225, 425, 253}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fresh({});
        feeder.batches = {{'x'}};
        dia(c.text);
        ASSERT_FALSE(feeder.snaps.empty());
        const Framebuffer& shown = feeder.snaps.front();
        EXPECT_EQ(difference(shown, boxLook(c.border, c.text), c.border, true), "");
        EXPECT_EQ(difference(shown, before, c.border, false), "");
        expectClosedCleanly(4);
    }
}

TEST_F(DiaTest, MessageBoxClosesOnExactlyOneKeyOfAnyKind) {
    const struct {
        std::vector<int> keys;
        std::vector<int> leftOver;
    } cases[] = {
        {{keyEnter, 'q'}, {'q'}},
        {{keyEsc}, {}},
        {{'a', 'b'}, {'b'}},
        {{'5', keyEnter}, {keyEnter}},
        // The Delete key is one key: its scan code must not reach the main
        // loop, where it would delete the selected element.
        {{0, scanDelete, 'b'}, {'b'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        fresh(c.keys);
        dia("File could not be Saved");
        const std::deque<int>& left = platform().input.keys;
        EXPECT_EQ(std::vector<int>(left.begin(), left.end()), c.leftOver);
        EXPECT_TRUE(feeder.snaps.empty()) << "waited for a second key";
        expectClosedCleanly(4);
    }
}

TEST_F(DiaTest, NameDialogTakesPrintableCharactersOnly) {
    const struct {
        std::vector<int> keys;
        bool quit;
        std::string name;
    } cases[] = {
        {codes("ABCDEFGHIJ\r"), false, "ABCDEFGH"},
        {codes("A B\r"), false, "AB"},
        {codes("1-x.y\r"), false, "1-x.y"},
        {codes("ABC\bD\r"), false, "ABD"},
        {codes("\bX\r"), false, "X"},
        {codes("ABC\x1b"), false, ""},
        {codes("\r"), false, ""},
        {codes("ABCDEFGH\b\b\bZ\r"), false, "ABCDEZ"},
        // Delete and Home (scan codes 'S' and 'G'), Alt+] (scan code 27,
        // the code of Esc).
        {{'A', 0, scanDelete, 0, scanHome, 0, keyEsc, 'B', '\r'}, false, "AB"},
        {{'A', 9, 1, 127, 200, 'B', '\r'}, false, "AB"},
        {codes("AB"), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        fresh(c.keys, c.quit);
        const File f = getfile();
        EXPECT_EQ(std::string(f.name), c.name);
        EXPECT_TRUE(platform().input.keys.empty());
        expectClosedCleanly(6);
    }
}

TEST_F(DiaTest, NumberDialogTakesUpToFourDigits) {
    const struct {
        std::vector<int> keys;
        bool quit;
        int value;
    } cases[] = {
        {codes("12345\r"), false, 1234},
        {codes("007\r"), false, 7},
        {codes("0\r"), false, 0},
        {codes("a1-+ .S2\r"), false, 12},
        {codes("12\x1b"), false, 0},
        {codes("\r"), false, 0},
        {codes("12\b3\r"), false, 13},
        {codes("\b5\r"), false, 5},
        {codes("9999\b\b0\r"), false, 990},
        // Scan codes equal to the digit 4 and to Enter are not typed.
        {{0, '4', '5', 0, keyEnter, '6', '\r'}, false, 56},
        {codes("42"), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        fresh(c.keys, c.quit);
        EXPECT_EQ(getInt(), c.value);
        EXPECT_TRUE(platform().input.keys.empty());
        expectClosedCleanly(6);
    }
}

TEST_F(DiaTest, EntryBoxShowsTheTypedTextAndCaret) {
    const struct {
        bool name;
        std::string keys;
        const char* shown;
        int caretX;
    } cases[] = {
        {true, "", "", 359},           {true, "ABCDEFGHIJ", "ABCDEFGH", 423}, {true, "AB C\b", "AB", 375},
        {false, "12345", "1234", 434}, {false, "1x 2\b\b", "", 402},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh(codes(c.keys));
        feeder.batches = {{'\r'}};
        if (c.name)
            getfile();
        else
            getInt();
        ASSERT_EQ(feeder.snaps.size(), 1u);
        const Box& box = c.name ? nameBox : numberBox;
        const Framebuffer look = c.name ? boxLook(box, namePrompt, c.shown, 358, c.caretX)
                                        : boxLook(box, numberPrompt, c.shown, 401, c.caretX);
        EXPECT_EQ(difference(feeder.snaps[0], look, box, true), "");
        EXPECT_EQ(difference(feeder.snaps[0], before, box, false), "");
    }
}

struct DialogCase {
    const char* label;
    Box box;
    std::deque<std::vector<int>> batches;
    std::function<std::string()> run;
    std::string answer;
    int colour;
};

std::vector<DialogCase> everyDialog() {
    return {
        {"dia",
         {237, 225, 401, 253},
         {{'k'}},
         [] {
             dia("No circuit to Save");
             return std::string();
         },
         "",
         4},
        {"getfile", nameBox, {codes("AB"), codes("\r")}, [] { return std::string(getfile().name); }, "AB", 6},
        {"getInt", numberBox, {codes("42"), codes("\r")}, [] { return std::to_string(getInt()); }, "42", 6},
    };
}

TEST_F(DiaTest, EveryDialogHoldsOneBlockOfItsBoxForItsCallOnly) {
    for (const DialogCase& c : everyDialog()) {
        SCOPED_TRACE(c.label);
        fresh({});
        feeder.batches = c.batches;
        heapLog = HeapLog{};
        diaState().allocate = logAllocate;
        diaState().release = logRelease;
        EXPECT_EQ(c.run(), c.answer);
        EXPECT_EQ(heapLog.allocations, 1);
        EXPECT_EQ(heapLog.size, imagesize(c.box.left, c.box.top, c.box.right, c.box.bottom));
        EXPECT_EQ(heapLog.releases, 1);
        EXPECT_EQ(heapLog.freed, heapLog.given);
        expectClosedCleanly(c.colour);
    }
}

TEST_F(DiaTest, DialogWithoutItsBlockStillAnswersAndLeavesItsPixels) {
    for (const DialogCase& c : everyDialog()) {
        SCOPED_TRACE(c.label);
        fresh({});
        feeder.batches = c.batches;
        heapLog = HeapLog{};
        heapLog.fail = true;
        diaState().allocate = logAllocate;
        diaState().release = logRelease;
        EXPECT_EQ(c.run(), c.answer);
        EXPECT_EQ(heapLog.allocations, 1);
        EXPECT_EQ(heapLog.releases, 0);
        ASSERT_FALSE(feeder.snaps.empty());
        // Nothing was put back: the screen is the dialog's last picture.
        EXPECT_EQ(differenceAnywhere(platform().screen, feeder.snaps.back()), "");
        EXPECT_NE(difference(platform().screen, before, c.box, true), "");
        EXPECT_EQ(getcolor(), c.colour);
        // Start the next case from the untouched pattern again.
        platform().screen = before;
    }
}

// The texts the field was said to hold, in order, and whether the dialog
// said it stopped waiting at its end and nothing waits any more.
std::vector<std::string> fieldTexts(const std::vector<TextInput>& told) {
    std::vector<std::string> texts;
    for (std::size_t i = 1; i + 1 < told.size(); ++i) texts.push_back(told[i].text);
    return texts;
}

TEST_F(DiaTest, EachDialogSaysWhatItWaitsForWhereAndStopsWaitingAtItsEnd) {
    const struct {
        const char* what;
        std::function<void()> run;
        std::vector<int> keys;
        TextInput wanted;  // at its start: the kind, the field, the most it takes
    } cases[] = {
        // The fields run from where the typed text starts to the box's
        // right border, over the box's height.
        {"name", [] { getfile(); }, codes("ab\r"), {TextKind::line, 358, 224, 74, 31, 8, ""}},
        {"number", [] { getInt(); }, codes("7\x1b"), {TextKind::digits, 401, 224, 43, 31, 4, ""}},
        {"message", [] { dia("No circuit to Save"); }, {'x'}, {TextKind::anyKey, 237, 225, 165, 29, 0, ""}},
        // A question is the message box, with its two answers named.
        {"question",
         [] { EXPECT_EQ(diaAsk("No circuit to Save", "Yes", "No"), 'n'); },
         {'n'},
         {TextKind::yesNo, 237, 225, 165, 29, 0, "Yes\nNo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(c.keys);
        c.run();
        ASSERT_GE(feeder.told.size(), 2u);
        EXPECT_EQ(feeder.told.front(), c.wanted);
        EXPECT_EQ(feeder.told.back().kind, TextKind::none);
        EXPECT_EQ(textInput(), TextInput());
    }
}

TEST_F(DiaTest, TheFieldTextFollowsTheDialogsOwnRulesAfterEveryKey) {
    const struct {
        bool name;
        std::vector<int> keys;
        bool quit;
        std::vector<std::string> texts;
    } cases[] = {
        {true, codes("A B\bC\r"), false, {"A", "A", "AB", "A", "AC"}},
        {true,
         codes("ABCDEFGHI\r"),
         false,
         {"A", "AB", "ABC", "ABCD", "ABCDE", "ABCDEF", "ABCDEFG", "ABCDEFGH", "ABCDEFGH"}},
        {true, {'A', 0, scanDelete, 'B', keyEsc}, false, {"A", "A", "AB"}},
        {false, codes("1x23456\r"), false, {"1", "1", "12", "123", "1234", "1234", "1234"}},
        // A quit while the dialog waits still ends its waiting.
        {false, codes("4"), true, {"4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        fresh(c.keys, c.quit);
        if (c.name)
            getfile();
        else
            getInt();
        ASSERT_GE(feeder.told.size(), 2u);
        EXPECT_EQ(fieldTexts(feeder.told), c.texts);
        EXPECT_EQ(feeder.told.back(), TextInput());
    }
}

}  // namespace
