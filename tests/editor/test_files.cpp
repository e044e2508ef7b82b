// Opening and saving circuit files through the Open and Save buttons and the
// command line.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "circuit/circuit_text.h"
#include "dia/dia.h"
#include "digital/gate.h"
#include "editor/editor.h"
#include "editor/file_actions.h"
#include "platform/graphics.h"
#include "platform/headless/png_io.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "support/file_size_limit.h"
#include "support/session.h"
#include "support/snap_picture.h"

using namespace gesture;

namespace {

using Picture = SnapPicture;

// Each script helper ends its command with a line break, so scripts are built by plain
// concatenation. The relative path puts the picture in the test's temporary folder, where Picture
// later reads it.
std::string snap(const std::string& path) { return "snap " + path + "\n"; }
// The quotation marks belong to the message on screen, so the text has to agree with the box in
// them and in the final full stop.
std::string confirmation(const std::string& name) { return "Circuit saved in File \"" + name + "\"."; }

// The folder's entries, snaps left out, hidden files included.
std::vector<std::string> entries() {
    // Reads the current folder, which is the test's own TempDir while that object lives. A call
    // after the TempDir has gone would list some other place.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        if (e.path().extension() != ".png") names.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no particular order. Sorting lets the tests
    // compare with a fixed list, which must itself be written in sorted order.
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

// The kinds come out in store order, so comparing the result checks the number of elements and
// their order as well as their kinds.
std::vector<int> kindsOf(const StoreView& v) {
    std::vector<int> kinds;
    for (const ElementView& e : v.elements) kinds.push_back(e.type);
    return kinds;
}

// Stands in for the dialogs' heap: runs the test's action on every screen
// block asked for (1 for the first dialog shown, 2 for the next, ...), and
// can refuse the block.
class DialogHook {
public:
    // The dialogs call plain function pointers, which cannot carry an object, so the action, the
    // counters and the refusal flag are static and only one hook may be active at a time. The
    // previous pointers are copied before the body replaces them. An empty action with refuse set
    // gives a session in which no dialog gets a screen block.
    explicit DialogHook(std::function<void(int)> action = {}, bool refuse = false) : saved(diaState()) {
        // The counters are static and outlive each hook, so every new one has to start them from
        // zero.
        calls = 0;
        releases = 0;
        onCall = std::move(action);
        refuseBlocks = refuse;
        diaState().allocate = &allocate;
        diaState().release = &release;
    }
    // Puts back just the two pointers and leaves the rest of the dialog state as the session left
    // it. Clearing the action drops a lambda that may hold references to locals of the test. A
    // hook must therefore be declared after the variables its action captures, so that it is
    // destroyed before them.
    ~DialogHook() {
        diaState().allocate = saved.allocate;
        diaState().release = saved.release;
        onCall = nullptr;
    }
    static inline int calls = 0;
    static inline int releases = 0;

private:
    // The count goes up before the action runs, so the action sees 1 for the first dialog. Refused
    // requests are counted and run the action too, which lets a test count dialogs even when none
    // gets a block.
    static void* allocate(std::size_t n) {
        ++calls;
        if (onCall) onCall(calls);
        return refuseBlocks ? nullptr : std::malloc(n);
    }
    // Pairs with the malloc in allocate. Blocks that were refused should never arrive here, which
    // the last test checks through the counter.
    static void release(void* p) {
        ++releases;
        std::free(p);
    }
    static inline std::function<void(int)> onCall;
    static inline bool refuseBlocks = false;
    DiaState saved;
};

// -------------------------------------------------------- the failure table --

TEST(OpenAndSave, CancelledOpenChangesNothingAndForgetsTheName) {
    // Three ways to leave the name dialog without a name: Esc at once, Esc after some text, and
    // Enter on an empty field.
    for (const std::string& cancel : {keys({keyEsc}), "type abc\n" + keys({keyEsc}), keys({keyEnter})}) {
        SCOPED_TRACE(cancel);
        // A new folder for each round, so that files saved in one round cannot satisfy the checks
        // of the next.
        TempDir dir;
        // The first Save makes "keep" the current name. If the cancelled Open left it in place,
        // the second Save would write "keep" again without asking, and "other" would never appear.
        std::string script = place(kindSwitch) + button(2) + typeLine("keep") + anyKey() + button(1) + cancel +
                             snap("cancelled.png") + button(2) + typeLine("other") + anyKey() + idle();
        SessionResult r = runSession(script);
        ASSERT_FALSE(r.stalled);
        EXPECT_EQ(kindsOf(r.last), std::vector<int>{kindSwitch});
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(entries(), (Names{"keep", "other"})) << "the Save after the cancel asked for a name";
        // A record is kind, x, y and number of inputs. place leaves its element at (30, 30), so a
        // single placed switch is saved as "6 30 30 0".
        EXPECT_EQ(readFile("other"), "6 30 30 0\n");
        EXPECT_EQ(r.last.filename, "other");
        Picture cancelled("cancelled.png");
        EXPECT_FALSE(showsMessage(cancelled, "File could not be Opened"));
    }
}

TEST(OpenAndSave, MissingFileIsReportedAndItsNameIsTheNextSavesName) {
    TempDir dir;
    // The message box waits for a key, so the picture of it has to be taken before anyKey closes
    // it. The Save that follows gets no typed name: it must use the one left by the failed Open.
    std::string script = place(kindSwitch) + snap("before.png") + button(1) + typeLine("newc") + snap("message.png") +
                         anyKey() + snap("after.png") + button(2) + snap("saved.png") + anyKey() + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    Picture before("before.png"), message("message.png"), after("after.png"), saved("saved.png");
    EXPECT_TRUE(showsMessage(message, "File could not be Opened"));
    // The box is the one of 24 characters: (213, 225) to (425, 253).
    ASSERT_TRUE(before.loaded && after.loaded);
    // The compared area is a little larger than the box, so leftovers of its border count as well.
    // It also takes in the top edge of the name dialog, which runs from x 208 to 431 at y 224.
    EXPECT_TRUE(before.sameIn(after, 200, 215, 440, 260)) << "the screen under the box comes back";
    EXPECT_TRUE(showsMessage(saved, confirmation("newc"))) << "Save wrote without asking";
    EXPECT_EQ(readFile("newc"), "6 30 30 0\n");
    EXPECT_EQ(kindsOf(r.last), std::vector<int>{kindSwitch});
    EXPECT_EQ(r.last.filename, "newc");
}

TEST(OpenAndSave, AFolderIsReportedAsAFileThatCannotBeOpened) {
    struct Case {
        const char* how;
        std::string script;
        std::vector<std::string> args;
        // A folder leaves no name behind, unlike a missing file, whose name stays for the next
        // Save.
        const char* nameAfter;
    };
    // In the second case the load happens at start-up, so the message is already on screen when
    // the script's first command runs.
    const Case cases[] = {
        // The name is forgotten, so that the next Save asks for one.
        {"through the dialog", button(1) + typeLine("d") + snap("message.png") + anyKey() + idle(), {}, ""},
        {"on the command line", snap("message.png") + anyKey() + idle(), {"d"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        std::filesystem::create_directory("d");
        SessionResult r = runSession(c.script, c.args);
        ASSERT_FALSE(r.stalled);
        EXPECT_TRUE(showsMessage(Picture("message.png"), "File could not be Opened"));
        EXPECT_EQ(r.last.filename, c.nameAfter);
    }
}

TEST(OpenAndSave, EmptyStoreIsNeverSavedWithOrWithoutAName) {
    TempDir dir;
    // No name is typed after the first Save, because an empty store is answered before any name is
    // asked for. Opening the missing "ghost" then sets a current name, so the second Save takes
    // the path of a known name.
    std::string script = button(2) + snap("noname.png") + anyKey() + button(1) + typeLine("ghost") + anyKey() +
                         button(2) + snap("named.png") + anyKey() + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_TRUE(showsMessage(Picture("noname.png"), "No circuit to Save"));
    EXPECT_TRUE(showsMessage(Picture("named.png"), "No circuit to Save"));
    EXPECT_EQ(entries(), Names{});
    // The refused Save keeps the name, so it still holds once there is something to save.
    EXPECT_EQ(r.last.filename, "ghost");
}

TEST(OpenAndSave, CancelledSaveWritesNothing) {
    // The last entry types two spaces before Enter. It must count as no name at all, just like an
    // empty field.
    for (const std::string& cancel : {keys({keyEsc}), "type abc\n" + keys({keyEsc}), keys({keyEnter}),
                                      keys({keySpace, keySpace}) + keys({keyEnter})}) {
        SCOPED_TRACE(cancel);
        TempDir dir;
        std::string script =
            place(kindSwitch) + button(2) + cancel + snap("after.png") + button(2) + typeLine("z") + anyKey() + idle();
        SessionResult r = runSession(script);
        ASSERT_FALSE(r.stalled);
        // In the round that types "abc" before Esc, this also shows that the abandoned text did
        // not become the current name.
        EXPECT_EQ(entries(), Names{"z"}) << "only the second Save wrote, after asking again";
        EXPECT_FALSE(showsMessage(Picture("after.png"), "File could not be Saved")) << "no try without a name";
    }
}

TEST(OpenAndSave, UnwritableNameIsReportedAndForgottenSoTheNextSaveAsks) {
    TempDir dir;
    // A folder with the typed name makes the Save fail without any change to permissions, so the
    // result does not depend on the user who runs the test.
    std::filesystem::create_directory("d");
    std::string script = place(kindSwitch) + button(2) + typeLine("d") + snap("failed.png") + anyKey() + button(2) +
                         typeLine("e") + snap("saved.png") + anyKey() + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_TRUE(showsMessage(Picture("failed.png"), "File could not be Saved"));
    EXPECT_TRUE(showsMessage(Picture("saved.png"), confirmation("e")));
    EXPECT_EQ(readFile("e"), "6 30 30 0\n");
    EXPECT_EQ(entries(), (Names{"d", "e"}));
    EXPECT_EQ(r.last.filename, "e");
}

TEST(OpenAndSave, UnwritableNameTypedAgainFailsAgainAndLeavesTheFolderAlone) {
    TempDir dir;
    std::filesystem::create_directory("d");
    // Something inside the folder makes it noticeable if the failed Save emptied or replaced it.
    writeFile("d/inside", "x");
    std::string script = place(kindSwitch) + button(2) + typeLine("d") + anyKey() + button(2) + typeLine("d") +
                         snap("again.png") + anyKey() + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_TRUE(showsMessage(Picture("again.png"), "File could not be Saved"));
    EXPECT_TRUE(std::filesystem::is_directory("d"));
    EXPECT_EQ(readFile("d/inside"), "x");
    // The listing includes hidden files, so a temporary file with a leading dot would show up here
    // too.
    EXPECT_EQ(entries(), Names{"d"}) << "no temporary file is left";
    EXPECT_EQ(r.last.filename, "");
}

// Open named a folder (the dialog keeps 8 characters, so "examples/half-adder"
// arrives as "examples"): the next Save asks for a name and saves.
TEST(OpenAndSave, SaveAsksAgainAfterAnOpenOfAFolder) {
    TempDir dir;
    std::filesystem::create_directory("examples");
    std::string script = place(kindSwitch) + button(1) + typeLine("examples/half-adder") + anyKey() + button(2) +
                         typeLine("mine") + snap("saved.png") + anyKey() + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_TRUE(showsMessage(Picture("saved.png"), confirmation("mine")));
    EXPECT_EQ(readFile("mine"), "6 30 30 0\n");
}

TEST(OpenAndSave, SavedNameStaysForTheNextSaveButAnOpenForgetsIt) {
    TempDir dir;
    // The second Save is followed by neither a name nor an answer to a question: a known name is
    // overwritten directly. The Open of c1 then forgets the name although it succeeds, so the
    // third Save asks and gets "c2".
    std::string script = place(kindSwitch) + button(2) + typeLine("c1") + snap("first.png") + anyKey() +
                         drag(30, 30, 100, 100) + button(2) + snap("second.png") + anyKey() + button(1) +
                         typeLine("c1") + button(2) + typeLine("c2") + snap("third.png") + anyKey() + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_TRUE(showsMessage(Picture("first.png"), confirmation("c1")));
    EXPECT_TRUE(showsMessage(Picture("second.png"), confirmation("c1")));
    EXPECT_TRUE(showsMessage(Picture("third.png"), confirmation("c2")));
    EXPECT_EQ(readFile("c1"), "6 100 100 0\n") << "the second Save replaced the first";
    // Two equal records: the switch dragged to (100, 100) and the copy that Open appended from c1.
    EXPECT_EQ(readFile("c2"), "6 100 100 0\n6 100 100 0\n");
    EXPECT_EQ(entries(), (Names{"c1", "c2"}));
    EXPECT_EQ(r.last.filename, "c2");
}

// ----------------------------------------------------------------- loading --

TEST(OpenAndSave, OpenAppendsBehindTheCircuitOnScreenEvenTheSameFileTwice) {
    TempDir dir;
    writeFile("two", "6 200 100 0\n5 185 100 1\n");
    // The expected store is the NOT at index 0, the first load at 1 and 2, and the second load at
    // 3 and 4. The leds, switches and inputs lists checked below hold these indices.
    std::string script = place(kindNot) + button(1) + typeLine("two") + button(1) + typeLine("two") + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    const StoreView& v = r.last;
    EXPECT_EQ(kindsOf(v), (std::vector<int>{kindNot, kindSwitch, kindLed, kindSwitch, kindLed}));
    EXPECT_EQ(v.elements[0].ox, 30);
    EXPECT_EQ(v.elements[3].ox, 200);
    EXPECT_EQ(v.leds, (std::vector<int>{2, 4}));
    EXPECT_EQ(v.switches, (std::vector<int>{1, 3}));
    // A switch at (200, 100) has its output at (185, 100), exactly where the file puts the LED.
    // Loading the file twice stacks both pairs, so each LED touches both outputs, including the
    // one from the other load.
    EXPECT_EQ(v.elements[2].inputs, (std::vector<int>{1, 3})) << "each LED sits on both switches' outputs";
    EXPECT_EQ(v.elements[4].inputs, (std::vector<int>{1, 3}));
    EXPECT_EQ(r.firstProblem, "");
    // Seven pixels left of an element's centre lies on its figure: colour 14 for a NOT, 6 for a
    // switch. The screen is read as the session left it.
    EXPECT_EQ(getpixel(23, 30), 14) << "the NOT is still drawn";
    EXPECT_EQ(getpixel(193, 100), 6) << "the switch is drawn";
}

// An element as the store should hold it after the load. The wire ends default to 0, and since
// they are compared for every element, one that is not a wire must really have zeros there.
struct Loaded {
    int type, ox, oy, n;
    int startx = 0, starty = 0, endx = 0, endy = 0;
};

struct LoadCase {
    const char* what;
    std::string text;
    std::vector<Loaded> expected;
    bool partly = true;  // the load passed over something and says so
};

// The cases separate two outcomes. A record that reads as numbers but has an unknown kind or a bad
// inputs value is passed over and loading goes on, as with kind 99, where the LED behind it is
// still expected. A number that cannot be read, is out of range or is missing ends the load: after
// "abc" only the switch before it remains.
TEST(OpenAndSave, FileTextIsReadRecordByRecord) {
    const Loaded sw{kindSwitch, 200, 100, 0}, led{kindLed, 185, 100, 1};
    const Loaded wire{kindConnector, 0, 0, 1, 185, 100, 160, 100};
    // Out-of-range values must not wrap to 16 bits. 65537 would become 1 and turn "0 50 50 65537"
    // into a valid AND with one input, but the case expects just the switch in front of it. For
    // kinds 4 to 7 the value is replaced by the kind's own number of inputs: 99 on a NOT becomes
    // 1, and 5 on a switch becomes 0.
    const LoadCase cases[] = {
        {"CRLF line ends", "6 200 100 0\r\n5 185 100 1\r\n7 0 0 1\r\n185 100 160 100\r\n", {sw, led, wire}, false},
        {"any blanks, no final line break", "6\t200  100 0\n\n\n5 185\n100 1", {sw, led}, false},
        {"last line cut short", "6 200 100 0\n5 185 10", {sw}},
        {"wire without its ends", "6 200 100 0\n7 0 0 1\n185 100 160", {sw}},
        {"wire with no end line", "6 200 100 0\n7 0 0 1\n", {sw}},
        {"kind 99 between two", "6 200 100 0\n99 1 2 3\n5 185 100 1\n", {sw, led}},
        {"negative kind", "-1 0 0 0\n6 200 100 0\n", {sw}},
        {"empty file", "", {}, false},
        {"blanks and line breaks only", "  \n\t\r\n\n   ", {}, false},
        {"text that is no number", "6 200 100 0\nabc\n5 185 100 1\n", {sw}},
        {"number after a sign only", "6 200 100 0\n- 1 2 3\n5 185 100 1\n", {sw}},
        {"kinds 4 to 7 ignore the inputs value",
         "4 50 50 99\n5 185 100 -7\n6 200 100 5\n7 1 2 0\n185 100 160 100\n",
         {{kindNot, 50, 50, 1}, led, sw, {kindConnector, 1, 2, 1, 185, 100, 160, 100}},
         false},
        {"gates need 1 to 20 inputs",
         "0 50 50 0\n1 50 60 21\n2 50 70 20\n3 50 80 -2\n0 50 90 1\n",
         {{kindOr, 50, 70, 20}, {kindAnd, 50, 90, 1}}},
        {"16-bit limits are numbers", "6 32767 -32768 0\n5 185 100 1\n", {{kindSwitch, 32767, -32768, 0}, led}, false},
        {"32768 is not", "6 200 100 0\n6 32768 100 0\n5 185 100 1\n", {sw}},
        {"-32769 is not", "6 200 100 0\n6 1 -32769 0\n5 185 100 1\n", {sw}},
        {"a very long number is not", "6 200 100 0\n6 1 99999999999999999999 0\n5 185 100 1\n", {sw}},
        {"an inputs value out of range", "6 200 100 0\n0 50 50 65537\n5 185 100 1\n", {sw}},
        {"a wire end out of range", "6 200 100 0\n7 0 0 1\n185 100 40000 100\n5 185 100 1\n", {sw}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFile("f", c.text);
        // The same script serves both outcomes. The key closes the message if there is one;
        // otherwise it finds no box to close.
        SessionResult r = runSession(button(1) + typeLine("f") + snap("loaded.png") + anyKey() + idle());
        ASSERT_FALSE(r.stalled);
        // Compared in both directions: a file that was read completely, an empty one included,
        // must not bring up the message.
        EXPECT_EQ(showsMessage(Picture("loaded.png"), "Parts of the File could not be Read"), c.partly);
        const StoreView& v = r.last;
        // Has to stop the test on a mismatch, since the loop below indexes the store up to the
        // expected size.
        ASSERT_EQ(v.elements.size(), c.expected.size());
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            const Loaded& want = c.expected[k];
            const ElementView& got = v.elements[k];
            EXPECT_EQ(got.type, want.type) << k;
            EXPECT_EQ(got.ox, want.ox) << k;
            EXPECT_EQ(got.oy, want.oy) << k;
            EXPECT_EQ(got.n, want.n) << k;
            EXPECT_EQ((std::vector<int>{got.startx, got.starty, got.endx, got.endy}),
                      (std::vector<int>{want.startx, want.starty, want.endx, want.endy}))
                << k;
        }
        EXPECT_EQ(r.firstProblem, "");
        // The name is forgotten whether the file was read completely or in part.
        EXPECT_EQ(v.filename, "");
    }
}

TEST(OpenAndSave, ABlankFileRepaintsTheWorkAreaAndForgetsTheName) {
    // With no screen block the name dialog stays drawn after it closes; only
    // a repaint of the work area wipes it. A file that cannot be opened is
    // not followed by one, and shows that the picture would tell.
    struct Case {
        const char* what;
        bool exists;
        bool repainted;
        const char* nameAfter;
    };
    // Both files leave an empty store, so the repaint and the remembered name are what tell them
    // apart.
    const Case cases[] = {{"blank file", true, true, ""}, {"missing file", false, false, "b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.exists) writeFile("b", " \n\n\t\r\n");
        DialogHook noBlocks({}, true);
        // Only the missing file brings up a message, so only that case needs a key to close it.
        SessionResult r = runSession(button(1) + typeLine("b") + (c.exists ? "" : anyKey()) + idle());
        ASSERT_FALSE(r.stalled);
        EXPECT_EQ(r.last.elements.size(), 0u);
        EXPECT_EQ(r.last.filename, c.nameAfter);
        // The top edge of the name dialog's border, which no message box covers.
        int blue = 0;
        // Counts the blue pixels along the 224 columns from 208 to 431. The missing file must
        // leave all 224, while the blank file must leave none.
        for (int x = 208; x < 432; ++x) blue += getpixel(x, 224) == 1;
        EXPECT_EQ(blue, c.repainted ? 0 : 432 - 208);
    }
}

TEST(OpenAndSave, StartUpLoadsEveryArgumentInTurnAndReportsAMissingOne) {
    TempDir dir;
    writeFile("a", "4 100 100 1\n");
    writeFile("b", "6 200 100 0\n5 185 100 1\n");
    // The message for the second argument halts start-up until a key comes. The picture is
    // therefore taken after "a" is loaded and before "b" is.
    SessionResult r = runSession(snap("missing.png") + anyKey() + idle(), {"a", "nothere", "b"});
    ASSERT_FALSE(r.stalled);
    Picture missing("missing.png");
    EXPECT_TRUE(showsMessage(missing, "File could not be Opened"));
    ASSERT_TRUE(missing.loaded);
    EXPECT_EQ(missing.at(93, 100), 14) << "the first file is loaded before the message";
    EXPECT_EQ(missing.at(193, 100), 0) << "the third is not yet";
    EXPECT_EQ(kindsOf(r.last), (std::vector<int>{kindNot, kindSwitch, kindLed}));
    EXPECT_EQ(r.last.filename, "");
}

// ------------------------------------------ full store, limits, safe saving --

struct FullCase {
    const char* what;
    // Consecutive runs of one kind. The order matters, because the load stops at the first element
    // that does not fit.
    std::vector<std::pair<int, int>> runs;  // (kind, how many records) in file order
    int elements, leds, switches;
};

std::string recordsOf(const std::vector<std::pair<int, int>>& runs) {
    std::string text;
    // Runs on across the kinds, so that every record gets a place of its own: record k lies at x =
    // 20 + 5 * (k % 100) and y = 20 + 5 * (k / 100). Record 199 is at (515, 25).
    int k = 0;
    for (auto [kind, count] : runs)
        for (int i = 0; i < count; ++i, ++k)
            text += std::to_string(kind) + " " + std::to_string(20 + 5 * (k % 100)) + " " +
                    std::to_string(20 + 5 * (k / 100)) + " 1\n";
    return text;
}

TEST(OpenAndSave, AFileBiggerThanTheStoreKeepsWhatFitsAndSaysSoOnce) {
    // The limits are 200 elements, 100 LEDs and 100 switches. In the second case the 101st LED
    // ends the load, so the NOT behind it is not stored although the store holds only 100
    // elements. In the last case 150 NOTs leave room for 50 of the 60 LEDs.
    const FullCase cases[] = {
        {"201 elements", {{kindNot, 201}}, 200, 0, 0},
        {"101 LEDs, then a NOT", {{kindLed, 101}, {kindNot, 1}}, 100, 100, 0},
        {"101 switches, then an LED", {{kindSwitch, 101}, {kindLed, 1}}, 100, 0, 100},
        {"150 NOTs and 60 LEDs", {{kindNot, 150}, {kindLed, 60}}, 200, 50, 0},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFile("big", recordsOf(c.runs));
        SessionResult r =
            runSession(button(1) + typeLine("big") + snap("full.png") + anyKey() + snap("after.png") + idle());
        ASSERT_FALSE(r.stalled);
        EXPECT_TRUE(showsMessage(Picture("full.png"), "Circuit is full"));
        EXPECT_FALSE(showsMessage(Picture("after.png"), "Circuit is full")) << "shown once";
        EXPECT_EQ(int(r.last.elements.size()), c.elements);
        EXPECT_EQ(int(r.last.leds.size()), c.leds);
        EXPECT_EQ(int(r.last.switches.size()), c.switches);
        EXPECT_EQ(r.firstProblem, "");
        // front() and back() are undefined on an empty vector, so the test must end here if
        // nothing was loaded.
        ASSERT_FALSE(r.last.elements.empty());
        EXPECT_EQ(r.last.elements.front().ox, 20) << "the first record comes first";
        // The place of the last element tells which record it came from. With 200 kept it must be
        // record 199 at (515, 25), with 100 kept record 99 at (515, 20), so the store holds the
        // file's beginning without gaps at its end.
        int last = c.elements - 1;
        EXPECT_EQ(r.last.elements.back().ox, 20 + 5 * (last % 100));
        EXPECT_EQ(r.last.elements.back().oy, 20 + 5 * (last / 100));
    }
}

TEST(OpenAndSave, ALongCommandLinePathIsOpenedAsGiven) {
    TempDir dir;
    std::filesystem::create_directories("first_level_folder/second_level_folder");
    const std::string name = "a_circuit_file_named_at_length";
    // Together with the 39 characters of folders this gives a path of 69, far beyond the 8
    // characters that the name dialog keeps.
    ASSERT_EQ(name.size(), 30u);
    const std::string relative = "first_level_folder/second_level_folder/" + name;
    writeFile(relative, "6 200 100 0\n5 185 100 1\n");
    // The same file is reached once by its path from the current folder and once by the path that
    // the TempDir gives for it.
    for (const std::string& path : {relative, dir.file(relative)}) {
        SCOPED_TRACE(path);
        SessionResult r = runSession(idle(), {path});
        ASSERT_FALSE(r.stalled);
        EXPECT_EQ(kindsOf(r.last), (std::vector<int>{kindSwitch, kindLed}));
        EXPECT_EQ(r.last.filename, "");
    }
}

TEST(OpenAndSave, TypedNamesTakeNeitherExtendedKeysNorControlCodes) {
    TempDir dir;
    // Delete arrives as 0 and 83, the code of S; then tab, line feed, ^A,
    // DEL and a space; the name stops at 8 characters.
    std::string typed = "type ab\n" + deleteKey() + keys({keyTab, '\n', 1, 127, keySpace}) + typeLine("cdefghij");
    SessionResult r = runSession(place(kindSwitch) + button(2) + typed + snap("saved.png") + anyKey() + idle());
    ASSERT_FALSE(r.stalled);
    // "ab" plus the first six letters of "cdefghij" fill the eight places, and i and j are
    // dropped. Had the second code of Delete been taken as a character, an S would stand after
    // "ab".
    EXPECT_EQ(entries(), Names{"abcdefgh"});
    EXPECT_EQ(r.last.filename, "abcdefgh");
    EXPECT_TRUE(showsMessage(Picture("saved.png"), confirmation("abcdefgh")));
}

TEST(OpenAndSave, ASaveThatFailsHalfWayLeavesTheOldFileAsItWas) {
    TempDir dir;
    const std::string old = "6 200 100 0\n5 185 100 1\n";
    writeFile("c", old);
    // Loaded at start-up, this gives a circuit whose text is far longer than the 100 bytes allowed
    // below, so the write begins and then fails part of the way.
    writeFile("many", recordsOf({{kindNot, 100}}));  // about 1200 bytes to write
    std::string during;
    Names entriesDuring;
    // Has to be read before withFileSizeLimit lowers the limit, since the hook puts back these
    // values from inside the session.
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    // The failure message is the third dialog, after the name and the
    // question whether to replace c: the file is looked at while it shows,
    // and the limit is lifted so that the next Save can succeed.
    DialogHook hook([&](int call) {
        // The dialogs come in a fixed order: name, question and failure for the first Save, then
        // name, question and confirmation for the second. A further dialog in this path would
        // shift the number 3 here and the total of 6 below.
        if (call != 3) return;
        // The contents are only copied here and checked after the session, because the second Save
        // will have replaced the file by then.
        during = readFile("c");
        entriesDuring = entries();
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
    });
    SessionResult r;
    withFileSizeLimit(100, [&] {
        r = runSession(button(2) + typeLine("c") + keys({'y'}) + anyKey() + button(2) + typeLine("c") + keys({'y'}) +
                           anyKey() + idle(),
                       {"many"});
    });
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(during, old);
    EXPECT_EQ(entriesDuring, (Names{"c", "many"})) << "no temporary file is left";
    // Comparing the files byte for byte works because recordsOf writes the same layout as the
    // program, including the value 1 that a NOT is saved with.
    EXPECT_EQ(readFile("c"), readFile("many")) << "the second Save, which asked again, wrote it whole";
    EXPECT_EQ(entries(), (Names{"c", "many"}));
    EXPECT_EQ(DialogHook::calls, 6);
}

// Notes each file the program says it has written, with what the file held
// at that moment.
class WriteRecorder : public Backend {
public:
    // Each pair holds the path and the file's contents, in the order of the calls.
    std::vector<std::pair<std::string, std::string>> written;

    bool open(Framebuffer&) override { return true; }
    void close() override {}
    // Any wait for input gets a quit event at once, so a dialog that came up unexpectedly would
    // not leave the test waiting for a key.
    void pump(Framebuffer&, const InputState&, EventQueue& events) override { events.pushQuit(); }
    // Reads the file during the call itself. Reading it after writeCircuit returns would not show
    // whether the report came too early.
    void fileWritten(const char* path) override { written.emplace_back(path, readFile(path)); }
};

// A back end that keeps its files elsewhere (the browser's storage) is told
// of a saved file once it is whole and in place, and of nothing else: not of
// the temporary file, nor of a save that failed.
TEST(OpenAndSave, TheBackEndIsToldOfASavedFileOnceItIsWholeAndOfNoFailedOne) {
    TempDir dir;
    WriteRecorder recorder;
    // The platform now refers to a local object, so it has to be reset before the recorder goes
    // out of scope, as the last line of the test does.
    resetPlatform(&recorder);
    resetEditor();
    editor().circuit.append(makeGate(kindSwitch, 0));
    std::filesystem::create_directory("d");
    // Calls the writing function directly, without buttons or dialogs. The failing save comes
    // first, while the list is still empty, so that any report at all would show.
    EXPECT_FALSE(writeCircuit("d"));
    EXPECT_TRUE(recorder.written.empty());
    ASSERT_TRUE(writeCircuit("c"));
    // The switch was never given a position, so it is saved at (0, 0).
    const std::string whole = "6 0 0 0\n";
    ASSERT_EQ(recorder.written.size(), 1u);
    // Compares just the last part of the path, so the test does not depend on how the program
    // spells the folder in front of it.
    EXPECT_EQ(std::filesystem::path(recorder.written[0].first).filename(), "c");
    EXPECT_EQ(recorder.written[0].second, whole);
    resetEditor();
    resetPlatform(nullptr);
}

TEST(OpenAndSave, DialogsWithoutAScreenBlockStillShowAndAnswer) {
    TempDir dir;
    DialogHook noBlocks({}, true);
    // The confirmation is closed with Esc: were it not waiting for a key,
    // the Esc would end the program before the NOT is placed.
    std::string script =
        place(kindAnd, 3) + button(2) + typeLine("nb") + snap("message.png") + keys({keyEsc}) + place(kindNot) + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(DialogHook::calls, 3) << "number dialog, name dialog, confirmation";
    // A dialog that got no block has nothing to give back, so release must not be called even with
    // a null pointer.
    EXPECT_EQ(DialogHook::releases, 0);
    ASSERT_EQ(kindsOf(r.last), (std::vector<int>{kindAnd, kindNot}));
    // The 3 was typed into the number dialog, which shows that its answer arrives even when the
    // dialog could not keep the screen beneath it.
    EXPECT_EQ(r.last.elements[0].n, 3);
    EXPECT_EQ(readFile("nb"), "0 30 30 3\n");
    EXPECT_TRUE(showsMessage(Picture("message.png"), confirmation("nb")));
}

}  // namespace
