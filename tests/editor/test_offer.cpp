// Kept work offered back: at a start-up with no file named, the newest
// circuit an editor that is gone left unsaved is offered; Y loads it as
// unsaved with no name, anything else goes on; no file is offered twice, and
// one whose circuit was saved again is gone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "circuit/circuit_text.h"

#include "digital/gate.h"
#include "editor/offer.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "support/editing_checks.h"
#include "support/permissions.h"
#include "support/session.h"
#include "support/state_home.h"

using namespace gesture;
using namespace editing;

namespace fs = std::filesystem;

namespace {

const std::string escape = keys({keyEsc});

// A session that leaves a NOT at (130, 80) unsaved behind it.
void leaveUnsavedWork() {
    SessionResult r = runSession(place(kindNot) + drag(35, 30, 135, 80) + escape);
    ASSERT_FALSE(r.stalled);
}

std::string capturedStderr(const std::string& script, const std::vector<std::string>& files = {},
                           SessionResult* result = nullptr) {
    ::testing::internal::CaptureStderr();
    SessionResult r = runSession(script, files);
    if (result) *result = r;
    return ::testing::internal::GetCapturedStderr();
}

TEST(Offer, YesLoadsTheKeptCircuitUnsavedAndWithNoName) {
    for (int yes : {int('y'), int('Y')}) {
        StateHome state;
        TempDir dir;
        leaveUnsavedWork();
        const std::string kept = state.only("unsaved-");
        ASSERT_NE(kept, "");
        SessionResult r = runSession(snapStep("asked.png") + keys({yes}) + idle() + snapStep("loaded.png") + escape);
        ASSERT_FALSE(r.stalled);
        EXPECT_EQ(messageBoxDifference(snapped("asked.png"), offerQuestion), "");
        ASSERT_EQ(r.last.elements.size(), 1u);
        EXPECT_EQ(r.last.elements[0].ox, 130);
        EXPECT_EQ(r.last.filename, "") << "Save asks for a name";
        // The same circuit loaded from the command line looks the same (with
        // a state folder of its own, that offers nothing).
        writeFile("same", "4 130 80 1\n");
        {
            StateHome apart;
            runSession(idle() + snapStep("same.png") + escape, {"same"});
        }
        EXPECT_EQ(snapped("loaded.png").px, snapped("same.png").px);
        // Unsaved: the session kept it again on its way out.
        const std::vector<std::string> files = state.files();
        EXPECT_EQ(files.size(), 2u) << "the offered file and the session's own: " << ::testing::PrintToString(files);
    }
}

TEST(Offer, NoOrAnyOtherKeyGoesOnSaysHowToFindItAndItIsNotOfferedAgain) {
    for (int key : {int('n'), int('N'), keyEsc, int(' '), int('x')}) {
        SCOPED_TRACE(key);
        StateHome state;
        TempDir dir;
        leaveUnsavedWork();
        SessionResult r =
            runSession(keys({key}) + snapStep("declined.png") + anyKey() + idle() + snapStep("on.png") + escape);
        ASSERT_FALSE(r.stalled);
        EXPECT_TRUE(r.scriptDone);
        EXPECT_EQ(r.last.elements.size(), 0u);
        EXPECT_EQ(messageBoxDifference(snapped("declined.png"), offerDeclined), "");
        EXPECT_EQ(std::string(offerDeclined), "Kept - press Ctrl+R later to find it again");
        // The editor went on and the boxes are gone.
        EXPECT_NE(messageBoxDifference(snapped("on.png"), offerQuestion), "");
        EXPECT_NE(messageBoxDifference(snapped("on.png"), offerDeclined), "");
        // Asked nothing this time: the first key places a NOT as usual.
        SessionResult again = runSession(place(kindNot) + idle() + snapStep("again.png") + escape);
        EXPECT_EQ(again.last.elements.size(), 1u);
        EXPECT_NE(messageBoxDifference(snapped("again.png"), offerQuestion), "");
    }
}

TEST(Offer, ACircuitRestoredAndSavedIsNoLongerKeptOrListed) {
    StateHome state;
    TempDir dir;
    leaveUnsavedWork();
    SessionResult r = runSession(keys({'y'}) + button(2) + typeLine("mine") + keys({' '}) + escape);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("mine"), "4 130 80 1\n");
    EXPECT_EQ(state.files(), std::vector<std::string>{}) << "neither the old recovery file nor a new one";
    EXPECT_EQ(capturedStderr(idle() + escape), "") << "no start-up lists it";
}

TEST(Offer, NothingIsOfferedWhenNothingWasLeft) {
    StateHome state;
    TempDir dir;
    SessionResult fresh =
        runSession(place(kindNot) + idle() + snapStep("fresh.png") + button(2) + typeLine("f") + keys({' '}) + escape);
    EXPECT_EQ(fresh.last.elements.size(), 1u) << "nothing to offer: the NOT is placed";
}

// Started with a file, as a menu entry starts it, the editor offers too,
// and Y adds the kept circuit to the file's.
TEST(Offer, AStartWithFilesOffersTooAndYesAddsToThem) {
    StateHome state;
    TempDir dir;
    leaveUnsavedWork();
    writeFile("f", "6 300 100 0\n");
    SessionResult r = runSession(snapStep("asked.png") + keys({'y'}) + idle() + escape, {"f"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(messageBoxDifference(snapped("asked.png"), offerQuestion), "");
    ASSERT_EQ(r.last.elements.size(), 2u);
    EXPECT_EQ(r.last.elements[0].type, kindSwitch);
    EXPECT_EQ(r.last.elements[1].type, kindNot);
}

// What standard error names at the offer is the file as it stays, with
// -offered behind its name, so that "open it with" opens it.
TEST(Offer, StandardErrorNamesTheFileAsItIsKept) {
    StateHome state;
    TempDir dir;
    leaveUnsavedWork();
    const std::string kept = state.only("unsaved-");
    const std::string err = capturedStderr(keys({'n'}) + anyKey() + escape);
    const std::string offered = kept + "-offered";
    EXPECT_NE(err.find("kept in " + offered + " (open it with: logicpad " + offered + ")"), std::string::npos) << err;
    EXPECT_EQ(readFile(offered), "4 130 80 1\n");
    SessionResult opened = runSession(idle() + escape, {offered});
    EXPECT_EQ(opened.last.elements.size(), 1u);
}

// --- Ctrl+R --------------------------------------------------------------

void setAge(const std::string& path, long seconds) {
    timeval times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    times[0].tv_usec = times[1].tv_usec = 0;
    ::utimes(path.c_str(), times);
}

std::string shownTime(const std::string& path) {
    struct stat st;
    ::stat(path.c_str(), &st);
    std::tm local{};
    ::localtime_r(&st.st_mtime, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// A state folder holding a declined unsaved circuit (a NOT), a cleared one
// (a switch) and the old bytes of a replaced file f (an LED), made by
// using the editor, 300, 200 and 100 seconds old.
struct KeptThree {
    std::string unsaved, cleared, replaced;
};

KeptThree keepThree(const StateHome& state) {
    leaveUnsavedWork();
    writeFile("f", "5 100 100 1\n");
    runSession(keys({'n'}) + anyKey() + place(kindSwitch) + button(0) + place(kindNot) + button(2) + typeLine("f") +
               keys({'y'}) + anyKey() + escape);
    KeptThree k{state.only("unsaved-"), state.only("cleared-"), state.only("replaced-")};
    setAge(k.unsaved, 300);
    setAge(k.cleared, 200);
    setAge(k.replaced, 100);
    return k;
}

TEST(KeptWork, CtrlRGoesThroughWhatIsKeptNewestFirstAndYesAddsIt) {
    StateHome state;
    TempDir dir;
    const KeptThree k = keepThree(state);
    ASSERT_NE(k.unsaved, "");
    ASSERT_NE(k.cleared, "");
    ASSERT_NE(k.replaced, "");
    writeFile("mine", "4 300 300 1\n");
    SessionResult r = runSession(keys({keyCtrlR}) + snapStep("1.png") + keys({'n'}) + snapStep("2.png") + keys({'N'}) +
                                     snapStep("3.png") + keys({'y'}) + idle() + escape,
                                 {"mine"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(messageBoxDifference(snapped("1.png"),
                                   "Replaced f of " + shownTime(k.replaced) + ", 1 element - Load it (Y/N)?"),
              "");
    EXPECT_EQ(messageBoxDifference(snapped("2.png"),
                                   "Cleared circuit of " + shownTime(k.cleared) + ", 1 element - Load it (Y/N)?"),
              "");
    EXPECT_EQ(messageBoxDifference(snapped("3.png"),
                                   "Unsaved circuit of " + shownTime(k.unsaved) + ", 1 element - Load it (Y/N)?"),
              "");
    EXPECT_EQ(platform().title, "logicpad *") << "unsaved";
    ASSERT_EQ(r.last.elements.size(), 2u) << "added to what was there";
    EXPECT_EQ(r.last.elements[1].ox, 130);
    EXPECT_EQ(r.last.elements[1].oy, 80);
    EXPECT_EQ(r.last.filename, "");
}

struct Browse {
    const char* name;
    std::string keys;   // after Ctrl+R
    std::string shown;  // the box then, "" for none
    std::size_t elements;
};

class CtrlR : public ::testing::TestWithParam<Browse> {};

TEST_P(CtrlR, StopsAtYesAtEscAndAfterTheLast) {
    const Browse& c = GetParam();
    StateHome state;
    TempDir dir;
    keepThree(state);
    SessionResult r = runSession(keys({keyCtrlR}) + c.keys + snapStep("then.png") + anyKey() + escape);
    ASSERT_FALSE(r.stalled);
    if (c.shown.empty())
        EXPECT_FALSE(messageBoxShown(snapped("then.png"), 40)) << "no box";
    else
        EXPECT_EQ(messageBoxDifference(snapped("then.png"), c.shown), "");
    EXPECT_EQ(r.last.elements.size(), c.elements);
}

INSTANTIATE_TEST_SUITE_P(KeptWork, CtrlR,
                         ::testing::Values(Browse{"YesToTheNewest", keys({'y'}), "", 1},
                                           Browse{"EscStops", keys({'n', keyEsc}), "", 0},
                                           Browse{"NoToAll", keys({'n', 'n', 'n'}), noMoreKept, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeptWork, CtrlRWithNothingKeptSaysSoAndRunModeIgnoresIt) {
    StateHome state;
    TempDir dir;
    SessionResult r = runSession(keys({keyCtrlR}) + snapStep("none.png") + anyKey() + button(3) + keys({keyCtrlR}) +
                                 snapStep("running.png") + escape);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(messageBoxDifference(snapped("none.png"), nothingKept), "");
    EXPECT_NE(messageBoxDifference(snapped("running.png"), nothingKept), "");
}

TEST(KeptWork, ACircuitLoadedBackIsUnsavedAndKeptAgainOnTheWayOut) {
    StateHome state;
    TempDir dir;
    const KeptThree k = keepThree(state);
    // The cleared switch, the second: kept again when the editor ends.
    ::testing::internal::CaptureStderr();
    runSession(keys({keyCtrlR, 'n', 'y'}) + escape);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("logicpad: the unsaved circuit is kept in "), std::string::npos) << err;
    EXPECT_EQ(readFile(k.cleared), "6 30 30 0\n") << "the copy stays where it was";
}

// A kept file that cannot be read is named with the reason and not
// offered: the older one that can be read is offered in its place, and the
// unreadable one keeps its name.
TEST(Offer, AKeptFileThatCannotBeReadIsNamedAndNotOffered) {
    StateHome state;
    TempDir dir;
    leaveUnsavedWork();
    const std::string older = state.only("unsaved-");
    ASSERT_NE(older, "");
    const std::string locked = older.substr(0, older.rfind('-')) + "-99999999";
    writeFile(locked, "6 200 100 0\n");
    fs::last_write_time(older, fs::last_write_time(locked) - std::chrono::minutes(1));
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    PermissionChecksApply permissions;
    if (!permissions.apply()) GTEST_SKIP() << "permissions do not stop this process";
    SessionResult r;
    const std::string err = capturedStderr(keys({'y'}) + idle() + escape, {}, &r);
    EXPECT_NE(err.find("logicpad: an earlier unsaved circuit in " + locked + " cannot be read (Permission denied)\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("0 elements"), std::string::npos) << err;
    ASSERT_EQ(r.last.elements.size(), 1u) << "the readable one was offered and loaded";
    EXPECT_EQ(r.last.elements[0].type, kindNot);
    EXPECT_TRUE(fs::exists(locked)) << "not marked as offered";
}

// A kept file far larger than a circuit is counted in its first MiB alone,
// as much as Save would ever replace: start-up reads no more of it.
TEST(Offer, AHugeKeptFileIsCountedInItsFirstMiBAlone) {
    StateHome state;
    TempDir dir;
    fs::create_directories(state.folder());
    const std::string record = "4 100 100 1\n";
    std::string records;
    for (std::size_t size = 0; size < (std::size_t(3) << 20); size += record.size()) records += record;
    const std::string path = state.folder() + "/unsaved-2026-01-01-000000-99999999";
    writeFile(path, records);
    const std::string err = capturedStderr(escape);
    const std::regex told("an earlier unsaved circuit of ([0-9]+) elements is kept in " + path);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, told)) << err;
    const std::size_t counted = std::stoul(m[1]);
    EXPECT_EQ(counted, largestCircuitFile / record.size()) << "every whole record of the first MiB, no more";
}

}  // namespace
