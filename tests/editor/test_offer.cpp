// Kept work offered back: at a start-up with no file named, the newest
// circuit an editor that is gone left unsaved is offered; Y loads it as
// unsaved with no name, anything else goes on; no file is offered twice, and
// one whose circuit was saved again is gone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "circuit/circuit_text.h"

#include "digital/gate.h"
#include "editor/offer.h"
#include "platform/keyboard.h"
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
        // The same circuit loaded from the command line looks the same.
        writeFile("same", "4 130 80 1\n");
        SessionResult same = runSession(idle() + snapStep("same.png") + escape, {"same"});
        EXPECT_EQ(snapped("loaded.png").px, snapped("same.png").px);
        // Unsaved: the session kept it again on its way out.
        const std::vector<std::string> files = state.files();
        EXPECT_EQ(files.size(), 2u) << "the offered file and the session's own: " << ::testing::PrintToString(files);
    }
}

TEST(Offer, NoOrAnyOtherKeyGoesOnAndTheFileIsNotOfferedAgain) {
    for (int key : {int('n'), int('N'), keyEsc, int(' '), int('x')}) {
        SCOPED_TRACE(key);
        StateHome state;
        TempDir dir;
        leaveUnsavedWork();
        SessionResult r = runSession(keys({key}) + idle() + snapStep("on.png") + escape);
        ASSERT_FALSE(r.stalled);
        EXPECT_TRUE(r.scriptDone);
        EXPECT_EQ(r.last.elements.size(), 0u);
        // The editor went on (Esc closed the box alone) and the box is gone.
        EXPECT_NE(messageBoxDifference(snapped("on.png"), offerQuestion), "");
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

TEST(Offer, NothingIsOfferedWhenAFileIsNamedOrNothingWasLeft) {
    StateHome state;
    TempDir dir;
    SessionResult fresh =
        runSession(place(kindNot) + idle() + snapStep("fresh.png") + button(2) + typeLine("f") + keys({' '}) + escape);
    EXPECT_EQ(fresh.last.elements.size(), 1u) << "nothing to offer: the NOT is placed";
    leaveUnsavedWork();
    SessionResult named = runSession(place(kindNot) + escape, {"f"});
    EXPECT_EQ(named.last.elements.size(), 2u) << "a file named: no question took the first key";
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
