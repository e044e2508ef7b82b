// Names of switches and LEDs: set with N in edit mode, drawn beside the
// element, saved after the records and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "circuit/circuit_text.h"
#include "platform/font8x8.h"
#include "support/load_text.h"
#include "support/session.h"
#include "support/snap_picture.h"

using namespace gesture;

namespace {

std::string snap(const std::string& path) { return "snap " + path + "\n"; }

// Whether `text` stands at (x, y) in the 8 x 8 font, every lit pixel of
// its glyphs in `colour` and every other one black or a dot of the grid.
::testing::AssertionResult textAt(const SnapPicture& p, int x, int y, const std::string& text, int colour,
                                  bool overGrid = true) {
    if (!p.loaded) return ::testing::AssertionFailure() << "no picture";
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                const bool lit = glyphRows(static_cast<unsigned char>(text[i]))[row] & (0x80 >> col);
                const int px = x + 8 * int(i) + col, py = y + row;
                const int background = overGrid && px % 10 == 0 && py % 10 == 0 ? 4 : 0;
                if (p.at(px, py) != (lit ? colour : background))
                    return ::testing::AssertionFailure() << "\"" << text << "\" at " << x << "," << y << ": pixel "
                                                         << px << "," << py << " is " << p.at(px, py);
            }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> namesOf(const StoreView& v) {
    std::vector<std::string> names;
    for (const ElementView& e : v.elements) names.push_back(e.name);
    return names;
}

class NameSession : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(NameSession, SetDrawnMovedSavedAndAppendedByOpen) {
    const std::string script = place(kindSwitch) + drag(30, 30, 200, 100) + keys({'N'}) + snap("dialog.png") +
                               typeLine("A") + snap("named.png") + place(kindLed) + drag(20, 30, 140, 100) +
                               keys({'n'}) + typeLine("Sum_1") + snap("both.png") + drag(200, 100, 250, 150) +
                               snap("moved.png") + button(3) + click(250, 150) + snap("running.png") + button(4) +
                               button(2) + typeLine("t") + anyKey() + button(1) + typeLine("t") + idle();
    SessionResult r = runSession(script);
    ASSERT_TRUE(r.scriptDone);
    EXPECT_EQ(r.firstProblem, "");
    EXPECT_EQ(namesOf(r.last), (std::vector<std::string>{"A", "Sum_1", "A", "Sum_1"}));
    EXPECT_EQ(readFile("t"), "6 250 150 0\n5 150 100 1\nname 1 A\nname 2 Sum_1\n");

    // The dialog is the file name dialog's frame with its own prompt.
    EXPECT_TRUE(textAt(SnapPicture("dialog.png"), 217, 234, "Enter Name:-", 4, false));
    // Right of the switch's square, in its colour, level with its pin.
    EXPECT_TRUE(textAt(SnapPicture("named.png"), 210, 96, "A", 6));
    // Left of the LED's lamp, in the LED's colour.
    EXPECT_TRUE(textAt(SnapPicture("both.png"), 150 - 17 - 5 * 8, 96, "Sum_1", 2));
    const SnapPicture moved("moved.png");
    EXPECT_TRUE(textAt(moved, 260, 146, "A", 6));
    EXPECT_EQ(moved.count(210, 96, 217, 103, 6), 0) << "the name left its old place";
    // In run mode, with the switch turned on and the LED repainted by every
    // evaluation pass, both names stay.
    const SnapPicture running("running.png");
    EXPECT_TRUE(textAt(running, 260, 146, "A", 6));
    EXPECT_TRUE(textAt(running, 150 - 17 - 5 * 8, 96, "Sum_1", 2));
}

struct Entry {
    const char* what;
    std::string steps;  // after N on a switch named A
    const char* name;   // the name afterwards
};

TEST_F(NameSession, TheDialogSetsKeepsRemovesAndRefuses) {
    const Entry cases[] = {
        {"Esc keeps the old name", "type Bc\n" + keys({27}), "A"},
        {"Enter with nothing typed removes it", keys({13}), ""},
        {"Backspace, then a new name", "type xy\n" + keys({8}) + typeLine("z"), "xz"},
        {"only letters, digits and _ are taken", typeLine("a-b c.d!_9"), "abcd_9"},
        {"the ninth character is dropped", typeLine("abcdefghij"), "abcdefgh"},
    };
    for (const Entry& c : cases) {
        const std::string script = place(kindSwitch) + drag(30, 30, 200, 100) + keys({'N'}) + typeLine("A") +
                                   keys({'N'}) + c.steps + snap("after.png") + idle();
        SessionResult r = runSession(script);
        ASSERT_TRUE(r.scriptDone) << c.what;
        ASSERT_EQ(r.last.elements.size(), 1u) << c.what;
        EXPECT_EQ(r.last.elements[0].name, c.name) << c.what;
        const SnapPicture after("after.png");
        if (*c.name)
            EXPECT_TRUE(textAt(after, 210, 96, c.name, 6)) << c.what;
        else
            EXPECT_EQ(after.count(208, 90, 300, 110, 6), 0) << c.what << ": the removed name is still drawn";
    }
}

TEST_F(NameSession, NAsksNothingWithoutASwitchOrAnLedSelected) {
    const std::string selections[] = {
        place(kindAnd) + drag(30, 30, 200, 100),                       // a gate selected
        place(kindSwitch) + drag(30, 30, 200, 100) + click(400, 300),  // nothing selected
    };
    for (const std::string& selection : selections) {
        SessionResult r =
            runSession(selection + snap("before.png") + keys({'N'}) + snap("after.png") + typeLine("Q") + idle());
        ASSERT_TRUE(r.scriptDone);
        EXPECT_TRUE(SnapPicture("before.png").sameIn(SnapPicture("after.png"), 0, 0, 639, 479)) << selection;
        for (const ElementView& e : r.last.elements) EXPECT_EQ(e.name, "") << selection;
    }
}

// --- the file ----------------------------------------------------------------

LoadReport load(const std::string& text, Circuit& circuit) { return loadText(text, circuit); }

// A loader of bare records, as the editor's first loader read them: four
// numbers a record, four more for a wire, until a record cannot be read.
int bareRecordsLoaded(std::string text) {
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    int loaded = 0, k, x, y, n, ends[4];
    while (std::fscanf(in, "%d %d %d %d", &k, &x, &y, &n) == 4) {
        if (k == 7 && std::fscanf(in, "%d %d %d %d", &ends[0], &ends[1], &ends[2], &ends[3]) != 4) break;
        ++loaded;
    }
    std::fclose(in);
    return loaded;
}

const char* namedFile =
    "6 200 100 0\n6 200 120 0\n0 150 110 2\n7 0 0 1\n185 100 160 105\n5 135 110 1\n"
    "name 1 A\nname 2 b_2\nname 5 Carry\n";

TEST(NamesInTheFile, ReadBackWithTheirElementsAndWrittenAsRead) {
    Circuit c;
    LoadReport r = load(namedFile, c);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    ASSERT_EQ(c.cktcount, 5);
    const std::vector<std::string> names = {c.cktStore[0]->name, c.cktStore[1]->name, c.cktStore[2]->name,
                                            c.cktStore[3]->name, c.cktStore[4]->name};
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b_2", "", "", "Carry"}));
    EXPECT_EQ(circuitRecords(c), namedFile);

    // A copy keeps the names, and a name tells two circuits apart.
    Circuit copy = c;
    EXPECT_EQ(copy, c);
    EXPECT_EQ(copy.cktStore[4]->name, "Carry");
    copy.cktStore[4]->name = "Co";
    EXPECT_FALSE(copy == c);

    // Appended to a circuit, the names find their own elements.
    Circuit two;
    load(namedFile, two);
    load(namedFile, two);
    EXPECT_EQ(two.cktStore[5]->name, "A");
    EXPECT_EQ(two.cktStore[9]->name, "Carry");
}

TEST(NamesInTheFile, ALoaderOfBareRecordsStopsAtThemWithEveryElement) {
    EXPECT_EQ(bareRecordsLoaded(namedFile), 5);
    std::string text = namedFile;
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    EXPECT_EQ(countElements(in), 5);
    std::fclose(in);
}

struct BadName {
    const char* lines;    // after the records of namedFile without its names
    const char* warning;  // the start of the one warning
    const char* first;    // the name the first switch ends up with
};

TEST(NamesInTheFile, LinesThatCannotNameAreReportedAndPassedOver) {
    const BadName cases[] = {
        {"name 3 G\nname 1 A\n", "line 7: skipped the name G: element 3 is not a switch, a clock, an LED or a display",
         "A"},
        {"name 9 Z\nname 1 A\n", "line 7: skipped the name Z: the file has no element 9", "A"},
        {"name 1 A\nname 1 B\n", "line 8: skipped the name B: element 1 is named A already", "A"},
        {"name 1 a-b\n", "line 7: skipped the name \"a-b\": a name is 1 to 8 letters", ""},
        {"name 1 abcdefghi\n", "line 7: skipped the name \"abcdefghi\"", ""},
        {"name 1 A\nname x B\n", "line 8: a line that is not \"name NUMBER NAME\"; loading stopped", "A"},
        {"name 1 A\n6 1 2 0\n", "line 8: a line that is not", "A"},
        {"name 1\n", "line 7: a name line without its name; loading stopped", ""},
        {"nombre 1 A\n", "line 7: a record that cannot be read whole; loading stopped", ""},
    };
    const std::string records = "6 200 100 0\n6 200 120 0\n0 150 110 2\n7 0 0 1\n185 100 160 105\n5 135 110 1\n";
    for (const BadName& b : cases) {
        Circuit c;
        LoadReport r = load(records + b.lines, c);
        ASSERT_EQ(r.warnings.size(), 1u) << b.lines;
        EXPECT_EQ(r.warnings[0].rfind(b.warning, 0), 0u) << r.warnings[0];
        EXPECT_EQ(c.cktcount, 5) << b.lines;
        EXPECT_EQ(c.cktStore[0]->name, b.first) << b.lines;
    }
}

}  // namespace

namespace {

// A name is a step of the undo history like any other change.
TEST(NameUndo, ANameIsUndoneAndRedoneWithItsDrawing) {
    TempDir dir;
    const std::string script = place(kindSwitch) + drag(30, 30, 200, 100) + keys({'N'}) + typeLine("A") + keys({'N'}) +
                               typeLine("Bc") + keys({26}) + snap("undone.png") + keys({26}) + snap("unnamed.png") +
                               keys({25}) + idle();
    SessionResult r = runSession(script);
    ASSERT_TRUE(r.scriptDone);
    ASSERT_EQ(r.last.elements.size(), 1u);
    EXPECT_EQ(r.last.elements[0].name, "A");
    EXPECT_TRUE(textAt(SnapPicture("undone.png"), 210, 96, "A", 6));
    EXPECT_EQ(SnapPicture("undone.png").count(218, 96, 240, 103, 6), 0) << "the c of Bc is still drawn";
    EXPECT_EQ(SnapPicture("unnamed.png").count(208, 90, 300, 110, 6), 0) << "the first undo left a name";
}

}  // namespace
