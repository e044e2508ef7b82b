// Unsaved work is kept in the state folder: at every way out of the editor,
// while it is edited, and before Clear empties the store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "digital/gate.h"
#include "support/session.h"
#include "support/state_home.h"

using namespace gesture;

namespace {

// A session with what it wrote on stderr.
struct Captured {
    SessionResult result;
    std::string err;
};

Captured runCapturing(const std::string& script, const std::vector<std::string>& files = {},
                      const SessionOptions& options = {}) {
    ::testing::internal::CaptureStderr();
    Captured run;
    run.result = runSession(script, files, options);
    run.err = ::testing::internal::GetCapturedStderr();
    return run;
}

std::string recoveryLine(const std::string& path) {
    return "logicpad: the unsaved circuit is kept in " + path + " (open it with: logicpad " + path + ")\n";
}

// The name a recovery file of this process must have: unsaved-TIME-PID.
bool namedAsRecoveryFile(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    std::regex form("unsaved-\\d{4}-\\d\\d-\\d\\d-\\d{6}-" + std::to_string(::getpid()));
    return std::regex_match(name, form);
}

// A press on palette sample `kind`, without the number a gate asks for.
std::string pickSample(int kind) {
    std::string s = place(kind, 3);
    return s.substr(0, s.find("type"));
}

const std::string escape = "key 27\n";

struct Where {
    const char* name;
    std::string steps;   // from a switch placed at (30, 30) to the modal step
    std::string escape;  // Esc, as a person gets out from there
    std::string records;
};

struct WayOut {
    const char* name;
    int signal;       // 0: Esc or the window closed
    bool pressesEsc;  // Esc, the rest of the way after the steps
};

TEST(Recovery, EveryWayOutKeepsTheUnsavedCircuitAsSaveWouldHaveWrittenIt) {
    const std::string atStart = "6 30 30 0\n";
    const Where wheres[] = {
        {"idle", "", escape, atStart},
        // pressed on the switch and dragged, never released; Esc comes after
        // the release
        {"in a drag", "move 30 30\ndown\nmove 62 58\nmove 101 99\n", "up\n" + escape, "6 100 100 0\n"},
        {"in the number dialog", pickSample(kindAnd) + "type 3\n", escape + escape, atStart},
        {"in the name dialog of Save", button(2) + "type ab\n", escape + escape, atStart},
        {"in the name dialog of Open", button(1) + "type ab\n", escape + escape, atStart},
        {"in a message box", button(1) + typeLine("nothere"), escape + escape, atStart},
    };
    const WayOut ways[] = {
        {"Esc", 0, true},          {"the window closed", 0, false},
        {"SIGINT", SIGINT, false}, {"SIGTERM", SIGTERM, false},
        {"SIGHUP", SIGHUP, false},
    };
    for (const Where& where : wheres)
        for (const WayOut& way : ways) {
            SCOPED_TRACE(std::string(where.name) + ", " + way.name);
            StateHome state;
            TempDir dir;
            SessionOptions options;
            options.endSignal = way.signal;
            Captured run =
                runCapturing(place(kindSwitch) + where.steps + (way.pressesEsc ? where.escape : ""), {}, options);
            EXPECT_FALSE(run.result.stalled);
            EXPECT_EQ(run.result.status, 0);
            std::string kept = state.only("unsaved-");
            if (kept.empty()) {
                ADD_FAILURE() << "files: " << ::testing::PrintToString(state.files());
                continue;
            }
            EXPECT_TRUE(namedAsRecoveryFile(kept)) << kept;
            EXPECT_EQ(readFile(kept), where.records);
            EXPECT_EQ(state.files().size(), 1u);
            EXPECT_EQ(run.err, recoveryLine(kept));
        }
}

struct Ending {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before;  // files in the folder
    std::vector<std::string> args;
    std::string script;
    std::string records;  // what the recovery file holds; "" for none
};

TEST(Recovery, AFileIsKeptExactlyWhenTheStoreDiffersFromWhatWasLastSavedOrLoaded) {
    const std::string sw = "6 200 100 0\n";
    const std::string partly = "6 200 100 0\n9 1 2 3\n";
    const Ending endings[] = {
        {"nothing done", {}, {}, escape, ""},
        {"a Save, then Esc", {}, {}, place(kindSwitch) + button(2) + typeLine("c") + anyKey() + escape, ""},
        {"a Save, then a change",
         {},
         {},
         place(kindSwitch) + button(2) + typeLine("c") + anyKey() + place(kindNot),
         "6 30 30 0\n4 30 30 1\n"},
        {"a loaded file left unchanged", {{"c", sw}}, {"c"}, escape, ""},
        {"a loaded file opened by the Open button", {{"c", sw}}, {}, button(1) + typeLine("c") + escape, ""},
        {"a partly loaded file left unchanged", {{"c", partly}}, {"c"}, anyKey() + escape, ""},
        {"a loaded file changed", {{"c", sw}}, {"c"}, drag(200, 100, 250, 100), "6 250 100 0\n"},
        // the texts are compared, so undoing a change by hand undoes it here
        {"a loaded file changed and changed back",
         {{"c", sw}},
         {"c"},
         drag(200, 100, 250, 100) + drag(250, 100, 200, 100),
         ""},
        {"every element deleted", {}, {}, place(kindSwitch) + click(30, 30) + "key 83\n", ""},
        {"a load into an unsaved circuit",
         {{"c", sw}},
         {},
         place(kindSwitch) + button(1) + typeLine("c"),
         "6 30 30 0\n" + sw},
        {"a load into a saved circuit",
         {{"c", sw}},
         {},
         place(kindSwitch) + button(2) + typeLine("a") + anyKey() + button(1) + typeLine("c"),
         ""},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        StateHome state;
        TempDir dir;
        for (const auto& [name, text] : e.before) writeFile(name, text);
        Captured run = runCapturing(e.script, e.args);
        EXPECT_FALSE(run.result.stalled);
        std::string kept = state.only("unsaved-");
        EXPECT_EQ(kept.empty(), e.records.empty()) << ::testing::PrintToString(state.files());
        if (!kept.empty()) {
            EXPECT_EQ(readFile(kept), e.records);
            EXPECT_EQ(run.err, recoveryLine(kept));
        } else {
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(state.files(), std::vector<std::string>{});
        }
    }
}

// --- Clear ---------------------------------------------------------------

struct ClearCase {
    const char* name;
    std::vector<std::string> args;
    std::string before;   // the steps before the Clear
    std::string cleared;  // what the cleared- file holds; "" for none
};

TEST(Recovery, ClearKeepsAnUnsavedCircuitFirst) {
    const ClearCase cases[] = {
        // the drag takes the AND, the newest of the two at (30, 30)
        {"an unsaved circuit",
         {},
         place(kindSwitch) + place(kindAnd, 3) + drag(30, 30, 100, 100),
         "6 30 30 0\n0 100 100 3\n"},
        {"a saved circuit", {}, place(kindSwitch) + button(2) + typeLine("c") + anyKey(), ""},
        {"a loaded circuit left unchanged", {"f"}, "", ""},
        {"a loaded circuit changed", {"f"}, place(kindLed), "7 0 0 1\n185 100 160 100\n5 30 30 1\n"},
        {"an empty store", {}, "", ""},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        StateHome state;
        TempDir dir;
        writeFile("f", "7 0 0 1\n185 100 160 100\n");
        Captured run = runCapturing(c.before + button(0) + escape, c.args);
        EXPECT_FALSE(run.result.stalled);
        EXPECT_EQ(run.result.last.elements.size(), 0u) << "the store is empty after Clear";
        std::string kept = state.only("cleared-");
        EXPECT_EQ(state.only("unsaved-"), "") << "nothing is unsaved after Clear";
        if (c.cleared.empty()) {
            EXPECT_EQ(state.files(), std::vector<std::string>{});
            EXPECT_EQ(run.err, "");
            continue;
        }
        if (kept.empty()) {
            ADD_FAILURE() << "nothing kept";
            continue;
        }
        std::string name = kept.substr(kept.rfind('/') + 1);
        EXPECT_TRUE(
            std::regex_match(name, std::regex("cleared-\\d{4}-\\d\\d-\\d\\d-\\d{6}-" + std::to_string(::getpid()))))
            << name;
        EXPECT_EQ(readFile(kept), c.cleared);
        EXPECT_EQ(run.err, "logicpad: the cleared circuit is kept in " + kept + "\n");
    }
}

TEST(Recovery, TwoClearsInOneSecondKeepTwoFiles) {
    StateHome state;
    TempDir dir;
    Captured run = runCapturing(place(kindSwitch) + button(0) + place(kindNot) + button(0) + escape);
    std::vector<std::string> files = state.files();
    ASSERT_EQ(files.size(), 2u);
    std::vector<std::string> texts = {readFile(state.folder() + "/" + files[0]),
                                      readFile(state.folder() + "/" + files[1])};
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"4 30 30 1\n", "6 30 30 0\n"}));
}

// --- While the circuit is edited -----------------------------------------

// The recovery file is there while the session runs, not only at its end,
// and goes as soon as nothing is unsaved. Each pass waits a little, so
// that the session lasts as long as the editor waits between writes.
TEST(Recovery, TheFileIsKeptWhileTheCircuitIsEditedAndGoesWhenItIsSaved) {
    StateHome state;
    TempDir dir;
    std::vector<std::pair<int, std::string>> seen;  // elements in the store, the recovery file's text
    SessionOptions options;
    options.afterPass = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string kept = state.only("unsaved-");
        seen.emplace_back(int(viewOfStore().elements.size()), kept.empty() ? "none" : readFile(kept));
    };
    std::string wait;
    for (int i = 0; i < 60; ++i) wait += idle();  // well over a second
    Captured run = runCapturing(place(kindSwitch) + wait + button(2) + typeLine("c") + anyKey() + wait +
                                    place(kindNot) + wait + button(0) + wait + escape,
                                {}, options);
    ASSERT_FALSE(run.result.stalled);
    // What the file held, in order, each time it changed.
    std::vector<std::string> held;
    for (const auto& [count, text] : seen)
        if (held.empty() || held.back() != text) held.push_back(text);
    EXPECT_EQ(held, (std::vector<std::string>{"none", "6 30 30 0\n", "none", "6 30 30 0\n4 30 30 1\n", "none"}));
    EXPECT_EQ(state.only("unsaved-"), "");
    EXPECT_NE(state.only("cleared-"), "");
}

// While changes keep coming the file is rewritten about once a second, not
// on every change, and the last change reaches it within a second.
TEST(Recovery, WhileChangesKeepComingTheFileIsRewrittenAboutOnceASecond) {
    using Clock = std::chrono::steady_clock;
    StateHome state;
    TempDir dir;
    std::vector<Clock::time_point> writes;
    Clock::time_point lastChange;
    std::string lastRecords, lastWritten;
    SessionOptions options;
    options.fileWritten = [&](const std::string& path) {
        if (path.find("/unsaved-") == std::string::npos) return;
        writes.push_back(Clock::now());
        lastWritten = readFile(path);
    };
    options.afterPass = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string now = storeAsRecords();
        if (now != lastRecords) lastChange = Clock::now();
        lastRecords = now;
    };
    // An LED to keep, then a NOT placed and deleted again and again for
    // about three seconds, then a second and a half of nothing.
    std::string script = place(kindLed) + drag(20, 30, 200, 200);
    for (int i = 0; i < 40; ++i) script += place(kindNot) + click(30, 30) + "key 83\n";
    script += place(kindNot);
    for (int i = 0; i < 150; ++i) script += idle();
    Captured run = runCapturing(script + escape, {}, options);
    ASSERT_FALSE(run.result.stalled);
    ASSERT_GE(writes.size(), 3u);
    Clock::time_point firstWrite = writes.front();
    double seconds = std::chrono::duration<double>(lastChange - firstWrite).count();
    EXPECT_GT(seconds, 2.0) << "changes came for long enough";
    for (std::size_t i = 1; i < writes.size(); ++i)
        // (times taken as each write ends, so a slow flush of the one
        // before may shorten the gap seen here)
        EXPECT_GE(writes[i] - writes[i - 1], std::chrono::milliseconds(500)) << "write " << i;
    EXPECT_LE(writes.size(), std::size_t(seconds / 0.7) + 2) << "at most about one write a second";
    // The idle time at the end: the file holds the store as it was left,
    // written within a second after the last change (or before it, when the
    // last changes came back to what the file held).
    EXPECT_EQ(lastWritten, "5 210 200 1\n4 30 30 1\n");
    EXPECT_LE(writes.back() - lastChange, std::chrono::seconds(1));
}

}  // namespace
