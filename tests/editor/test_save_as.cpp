// Save As and no silent replacing: Save with Shift held asks for a name
// even when there is one, a name typed for another file that is there asks
// before it is replaced, and the window's title names the file and says
// whether the circuit is unsaved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "digital/gate.h"
#include "editor/file_actions.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "support/editing_checks.h"
#include "support/session.h"
#include "support/state_home.h"

using namespace gesture;
using namespace editing;

namespace {

const std::string shiftSave = "shift down\nclick 270 469\nshift up\n";
const std::string switchRecord = "6 30 30 0\n";
const std::string movedSwitch = "6 130 80 0\n";
const std::string otherText = "4 200 200 1\n";

// A switch saved as a, then moved: the second Save is what each case does.
const std::string savedThenMoved = place(kindSwitch) + button(2) + typeLine("a") + anyKey() + drag(30, 30, 130, 80);

struct SaveCase {
    const char* name;
    std::string second;  // the second Save, up to the key that closes its last box
    std::string a, b, other;
    std::string current;  // the name afterwards
};

class SecondSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SecondSave, WritesWhereItWasToldAndReplacesOnlyWhatWasAgreed) {
    const SaveCase& c = GetParam();
    StateHome state;
    TempDir dir;
    writeFile("other", otherText);
    SessionResult r = runSession(savedThenMoved + c.second + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("a"), c.a);
    EXPECT_EQ(readFile("b"), c.b);
    EXPECT_EQ(readFile("other"), c.other);
    EXPECT_EQ(r.last.filename, c.current);
}

INSTANTIATE_TEST_SUITE_P(
    SaveAs, SecondSave,
    ::testing::Values(
        // A plain second Save writes to the same file without asking.
        SaveCase{"PlainSaveWritesTheCurrentFile", button(2) + anyKey(), movedSwitch, "", otherText, "a"},
        SaveCase{"ShiftAsksForANewName", shiftSave + typeLine("b") + anyKey(), switchRecord, movedSwitch, otherText,
                 "b"},
        SaveCase{"CtrlSAsksForANewName", keys({keyCtrlS}) + typeLine("b") + anyKey(), switchRecord, movedSwitch,
                 otherText, "b"},
        SaveCase{"ShiftWithTheCurrentNameAsksNothingMore", shiftSave + typeLine("a") + anyKey(), movedSwitch, "",
                 otherText, "a"},
        SaveCase{"ShiftCancelledKeepsTheName", shiftSave + keys({keyEsc}), switchRecord, "", otherText, "a"},
        SaveCase{"AnotherFileReplacedWithY", shiftSave + typeLine("other") + keys({'y'}) + anyKey(), switchRecord, "",
                 movedSwitch, "other"},
        SaveCase{"AnotherFileReplacedWithCapitalY", shiftSave + typeLine("other") + keys({'Y'}) + anyKey(),
                 switchRecord, "", movedSwitch, "other"},
        SaveCase{"AnotherFileKeptWithN", shiftSave + typeLine("other") + keys({'n'}), switchRecord, "", otherText, "a"},
        SaveCase{"AnotherFileKeptWithEsc", shiftSave + typeLine("other") + keys({keyEsc}), switchRecord, "", otherText,
                 "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceQuestion, AsksInTheMessageBoxAndNSavesNothing) {
    StateHome state;
    TempDir dir;
    writeFile("other", otherText);
    SessionResult r = runSession(place(kindSwitch) + button(2) + typeLine("other") + snapStep("asked.png") +
                                 keys({'n'}) + snapStep("after.png") + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(messageBoxDifference(snapped("asked.png"), replaceQuestion), "");
    EXPECT_EQ(std::string(replaceQuestion), "File exists - Replace it (Y/N)?");
    EXPECT_FALSE(messageBoxShown(snapped("after.png"), 31)) << "N says nothing more";
    EXPECT_EQ(readFile("other"), otherText);
    EXPECT_EQ(r.last.filename, "") << "the name stays unset, so the next Save asks again";
    for (const std::string& f : state.files()) EXPECT_NE(f.rfind("replaced-", 0), 0u) << "nothing replaced: " << f;
}

TEST(ReplaceQuestion, ANameForNothingThereOrAFolderAsksNothing) {
    StateHome state;
    TempDir dir;
    ::mkdir("dir", 0755);
    runSession(place(kindSwitch) + button(2) + typeLine("new") + snapStep("new.png") + anyKey() + keys({keyEsc}));
    EXPECT_EQ(messageBoxDifference(snapped("new.png"), "Circuit saved in File \"new\"."), "");
    runSession(place(kindSwitch) + button(2) + typeLine("dir") + snapStep("dir.png") + anyKey() + keys({keyEsc}));
    EXPECT_EQ(messageBoxDifference(snapped("dir.png"), "File could not be Saved"), "");
}

// The titles the window showed, each once, in the order they came; with
// a state folder of its own, so that nothing is offered at start-up.
std::vector<std::string> titlesOf(const std::string& script, const std::vector<std::string>& files = {}) {
    StateHome state;
    std::vector<std::string> titles;
    SessionOptions options;
    options.afterPass = [&] {
        if (titles.empty() || titles.back() != platform().title) titles.push_back(platform().title);
    };
    runSession(script + idle(), files, options);
    return titles;
}

TEST(WindowTitle, NamesTheFileAndMarksUnsavedWork) {
    TempDir dir;
    EXPECT_EQ(titlesOf(place(kindSwitch) + button(2) + typeLine("a") + anyKey() + drag(30, 30, 130, 80) +
                       keys({keyCtrlZ}) + keys({keyCtrlY}) + button(2) + anyKey() + button(0)),
              (std::vector<std::string>{"logicpad", "logicpad *", "logicpad - a", "logicpad - a *", "logicpad - a",
                                        "logicpad - a *", "logicpad - a", "logicpad"}));
}

TEST(WindowTitle, ALoadedFileLeavesNoNameAndAnOpenedFileNoStar) {
    TempDir dir;
    writeFile("c", otherText);
    EXPECT_EQ(titlesOf(button(1) + typeLine("c") + place(kindNot), {"c"}),
              (std::vector<std::string>{"logicpad", "logicpad *"}));
    // A name typed into Open for a file yet to be made stays current.
    EXPECT_EQ(titlesOf(button(1) + typeLine("ghost") + anyKey()),
              (std::vector<std::string>{"logicpad", "logicpad - ghost"}));
}

}  // namespace
