// The editor at its limits: a circuit that fills the store, files that are
// empty, binary, huge or full of numbers that do not fit, and saves that
// cannot be made.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/editing_checks.h"
#include "support/permissions.h"
#include "support/session.h"

using namespace gesture;
using namespace editing;

namespace fs = std::filesystem;

namespace {

// The store in the circuit file's own form, for comparing with what a file
// should have loaded.
std::string recordsOf(const StoreView& v) {
    std::ostringstream out;
    for (const ElementView& e : v.elements) {
        out << e.type << ' ' << e.ox << ' ' << e.oy << ' ' << e.n << '\n';
        if (e.type == kindConnector) out << e.startx << ' ' << e.starty << ' ' << e.endx << ' ' << e.endy << '\n';
    }
    return out.str();
}

// The save dance leaves a temporary file beside its target until it renames
// it; none may outlive a save.
std::vector<std::string> leftoverTemporaries(const std::string& root) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_symlink()) {
            it.disable_recursion_pending();
            continue;
        }
        std::string name = it->path().filename().string();
        if (name.rfind(".logicpad-save-", 0) == 0) found.push_back(it->path().string());
    }
    return found;
}

// --- A circuit that fills the store --------------------------------------

// A hundred switches in ten rows of ten, each with an LED whose input pin
// lies on the switch's output pin, so each pair connects without a wire:
// 200 elements, 100 LEDs, 100 switches.
constexpr int pairs = 100;

struct PairAt {
    int x, y;  // the switch's anchor; its LED's anchor is 15 to the left
};

PairAt pairAt(int i) { return {80 + 40 * (i % 10), 60 + 20 * (i / 10)}; }

std::string fullCircuitRecords() {
    std::string s;
    for (int i = 0; i < pairs; ++i) {
        PairAt p = pairAt(i);
        s += "6 " + std::to_string(p.x) + " " + std::to_string(p.y) + " 0\n";
        s += "5 " + std::to_string(p.x - 15) + " " + std::to_string(p.y) + " 1\n";
    }
    return s;
}

// Every element placed from the palette at the start spot (30, 30) and
// dragged from there; an LED is grabbed by its lamp, 10 left of its anchor.
std::string buildFullCircuit() {
    std::string s;
    for (int i = 0; i < pairs; ++i) {
        PairAt p = pairAt(i);
        s += place(kindSwitch) + drag(30, 30, p.x, p.y);
        s += place(kindLed) + drag(20, 30, p.x - 25, p.y);
    }
    return s;
}

// One session builds the circuit by hand, saves it through the Save dialog
// and then asks for one more element from the palette and from the wire
// tool; the tests read what it left.
class FullCircuit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir();
        std::string script = buildFullCircuit() + button(2) + typeLine("big") + snapStep("saved.png") + anyKey() +
                             place(kindNot) + snapStep("not.png") + anyKey() + place(kindConnector) +
                             snapStep("wire.png") + anyKey() + idle();
        built = new SessionResult(runSession(script));
    }
    static void TearDownTestSuite() {
        delete built;
        delete dir;
    }

    static TempDir* dir;
    static SessionResult* built;
};

TempDir* FullCircuit::dir = nullptr;
SessionResult* FullCircuit::built = nullptr;

TEST_F(FullCircuit, BuiltByHandEachLedFedByItsSwitch) {
    ASSERT_FALSE(built->stalled);
    EXPECT_EQ(built->firstProblem, "");
    const StoreView& v = built->last;
    ASSERT_EQ(v.elements.size(), std::size_t(2 * pairs));
    ASSERT_EQ(v.leds.size(), std::size_t(pairs));
    ASSERT_EQ(v.switches.size(), std::size_t(pairs));
    EXPECT_EQ(pinRuleProblems(v), "");
    for (int i = 0; i < pairs; ++i) {
        EXPECT_EQ(v.switches[i], 2 * i);
        EXPECT_EQ(v.leds[i], 2 * i + 1);
        EXPECT_EQ(v.elements[2 * i + 1].inputs, std::vector<int>{2 * i}) << "LED " << i;
    }
}

TEST_F(FullCircuit, SavedThroughTheDialogRecordByRecord) {
    EXPECT_EQ(readFile("big"), fullCircuitRecords());
    EXPECT_EQ(messageBoxDifference(snapped("saved.png"), "Circuit saved in File \"big\"."), "");
    EXPECT_EQ(leftoverTemporaries(dir->path()), std::vector<std::string>{});
}

TEST_F(FullCircuit, OneMoreFromThePaletteOrTheWireToolIsRefused) {
    EXPECT_EQ(messageBoxDifference(snapped("not.png"), "Circuit is full"), "");
    EXPECT_EQ(messageBoxDifference(snapped("wire.png"), "Circuit is full"), "");
    EXPECT_EQ(built->last.elements.size(), std::size_t(2 * pairs));
    EXPECT_EQ(recordsOf(built->last), fullCircuitRecords()) << "nothing moved or added";
}

TEST_F(FullCircuit, ReopenedInAFreshSessionAndRun) {
    // Switches 0, 9, 90 and 99 end up on; 45 is pressed twice and ends off;
    // a press on LED 50's lamp toggles nothing.
    const std::vector<int> presses = {0, 9, 45, 90, 99, 45};
    std::vector<int> on(pairs, 0);
    std::string script = button(1) + typeLine("big") + button(3);
    for (int i : presses) {
        script += click(pairAt(i).x, pairAt(i).y);
        on[i] = 1 - on[i];
    }
    script += click(pairAt(50).x - 25, pairAt(50).y) + idle();
    SessionResult r = runSession(script);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    const StoreView& v = r.last;
    ASSERT_EQ(recordsOf(v), fullCircuitRecords());
    EXPECT_EQ(pinRuleProblems(v), "");
    EXPECT_EQ(v.runFlag, 1);
    for (int i = 0; i < pairs; ++i) {
        PairAt p = pairAt(i);
        int disc = on[i] ? 14 : 0;
        EXPECT_EQ(v.elements[2 * i].value, on[i]) << "switch " << i;
        EXPECT_EQ(v.elements[2 * i + 1].value, on[i]) << "LED " << i;
        EXPECT_EQ(getpixel(p.x, p.y), disc) << "switch disc " << i;
        for (int dx = -3; dx <= 3; ++dx) EXPECT_EQ(getpixel(p.x - 25 + dx, p.y), disc) << "LED disc " << i;
        EXPECT_EQ(getpixel(p.x - 25, p.y - 5), 2) << "LED outline " << i;
    }
}

// --- Loading more than fits ------------------------------------------------

const std::string notRecord = "4 100 100 1\n";
const std::string ledRecord = "5 100 100 1\n";
const std::string switchRecord = "6 100 100 0\n";

struct Overfull {
    const char* name;
    std::vector<std::string> files;  // loaded from the command line in order
    std::string loaded;              // the store afterwards, as records
    bool full;                       // "Circuit is full" shown, once
};

void PrintTo(const Overfull& c, std::ostream* os) { *os << c.name; }

class LoadPastTheLimit : public ::testing::TestWithParam<Overfull> {};

TEST_P(LoadPastTheLimit, StopsAtTheFirstRecordThatDoesNotFitAndSaysSoOnce) {
    const Overfull& c = GetParam();
    TempDir dir;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        names.push_back("f" + std::to_string(i));
        writeFile(names.back(), c.files[i]);
    }
    SessionResult r = runSession(snapStep("first.png") + anyKey() + snapStep("then.png") + idle(), names);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    EXPECT_TRUE(recordsOf(r.last) == c.loaded) << "loaded " << r.last.elements.size() << " elements";
    EXPECT_EQ(pinRuleProblems(r.last), "");
    EXPECT_EQ(messageBoxDifference(snapped("first.png"), "Circuit is full") == "", c.full);
    EXPECT_NE(messageBoxDifference(snapped("then.png"), "Circuit is full"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LoadPastTheLimit,
    ::testing::Values(
        // 250,000 records, 3 MB: reading ends at the 201st.
        Overfull{"ThreeMegabytesOfRecords", {repeated(notRecord, 250000)}, repeated(notRecord, 200), true},
        Overfull{"ExactlyFull", {fullCircuitRecords()}, fullCircuitRecords(), false},
        // Merging two files: the first fits whole, the second fills the store.
        Overfull{"SecondFileFillsTheStore",
                 {repeated(notRecord, 150), repeated(ledRecord, 100)},
                 repeated(notRecord, 150) + repeated(ledRecord, 50),
                 true},
        // A file loaded after the store is full is refused at its first record.
        Overfull{"FileAfterAFullStore", {repeated(notRecord, 200), switchRecord}, repeated(notRecord, 200), true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Files that are not what they should be ------------------------------

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(gen() & 0xff);
    return s;
}

struct BadFile {
    const char* name;
    std::string text;
    std::string loaded;  // the store afterwards, as records
    bool partly = true;  // the load passed over something and says so
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class LoadBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(LoadBadFile, KeepsWhatCameBeforeTheFirstUnreadableRecord) {
    const BadFile& c = GetParam();
    TempDir dir;
    writeFile("bad", c.text);
    SessionResult r = runSession(snapStep("after.png") + anyKey() + idle(), {"bad"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.firstProblem, "");
    EXPECT_EQ(recordsOf(r.last), c.loaded);
    EXPECT_EQ(messageBoxDifference(snapped("after.png"), "Parts of the File could not be Read") == "", c.partly);
    EXPECT_EQ(pinRuleProblems(r.last), "");
    EXPECT_EQ(r.last.filename, "") << "a load that opened its file forgets the name";
    Picture after = snapped("after.png");
    for (const char* message : {"Circuit is full", "File could not be Opened"})
        EXPECT_NE(messageBoxDifference(after, message), "") << "no message for a bad file";
}

const std::string fiveMegabytes(5 * 1024 * 1024, '9');
const std::string fiveMegabytesOfZeros(5 * 1024 * 1024, '0');

INSTANTIATE_TEST_SUITE_P(
    Files, LoadBadFile,
    ::testing::Values(
        BadFile{"BinaryAfterARecord", switchRecord + '\0' + randomBytes(65536, 1), switchRecord},
        BadFile{"NulBetweenRecords", switchRecord + '\0' + '\n' + ledRecord, switchRecord},
        BadFile{"NulInsideARecord", std::string("6 100\0 100 0\n", 13) + ledRecord, ""},
        BadFile{"RandomBytesOnly", '\0' + randomBytes(65536, 2), ""},
        // The number is known to be too big after six digits; the other five
        // megabytes are never read.
        BadFile{"FiveMegabyteNumber", ledRecord + "6 " + fiveMegabytes + " 100 0\n" + switchRecord, ledRecord},
        // Leading zeros do not make a number too big: this one is 100.
        BadFile{"FiveMegabytesOfLeadingZeros", "6 " + fiveMegabytesOfZeros + "100 100 0\n", switchRecord, false},
        // Skipped records do not stop reading, however many.
        BadFile{"ThreeMegabytesOfUnknownKinds", repeated("99 10 100 1\n", 262144) + switchRecord, switchRecord},
        // Off the screen is still a place: negative anchors and wire ends load.
        BadFile{"NegativePlaces", "6 -100 -50 0\n7 -5 -5 1\n-10 -10 -20 -20\n0 -30 -40 3\n",
                "6 -100 -50 0\n7 -5 -5 1\n-10 -10 -20 -20\n0 -30 -40 3\n", false},
        BadFile{"WireAcrossTheWholeSixteenBitRange", "7 -32768 32767 1\n-32768 -32768 32767 32767\n",
                "7 -32768 32767 1\n-32768 -32768 32767 32767\n", false},
        BadFile{"KindOutOfRangeStopsRatherThanSkips", ledRecord + "65542 0 0 0\n" + switchRecord, ledRecord},
        BadFile{"IgnoredInputsStillMustFit", ledRecord + "4 0 0 70000\n" + switchRecord, ledRecord}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Saves that cannot be made ------------------------------------------

struct Unsavable {
    const char* name;
    const char* typed;    // the name typed into the Save dialog
    void (*prepare)();    // makes the folder or target what the case needs
    const char* oldFile;  // a file that must keep its contents, or nullptr
    bool needsNonRoot;    // permissions do not stop root
};

const char* const oldText = "4 10 10 1\n";

void nothing() {}
void linkToProc() { fs::create_directory_symlink("/proc/self", "ro"); }
void lockedFolder() {
    fs::create_directory("lock");
    writeFile("lock/c", oldText);
    ::chmod("lock", 0555);
}
void readOnlyFile() {
    writeFile("c", oldText);
    ::chmod("c", 0444);
}

void PrintTo(const Unsavable& c, std::ostream* os) { *os << c.name; }

class SaveRefused : public ::testing::TestWithParam<Unsavable> {};

TEST_P(SaveRefused, SaysSoAndLeavesNoTraceOrChange) {
    const Unsavable& c = GetParam();
    PermissionChecksApply permissions;
    if (c.needsNonRoot && !permissions.apply()) GTEST_SKIP() << "permissions do not stop this process";
    TempDir dir;
    writeFile("circuit", switchRecord);
    c.prepare();
    // Replacing a file that is there is agreed to first.
    const std::string agreed = c.oldFile ? keys({'y'}) : "";
    SessionResult r =
        runSession(button(2) + typeLine(c.typed) + agreed + snapStep("said.png") + anyKey() + idle(), {"circuit"});
    ::chmod("lock", 0755);  // so that the folder can be removed again
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(messageBoxDifference(snapped("said.png"), "File could not be Saved"), "");
    EXPECT_EQ(r.last.filename, "") << "the name is forgotten, so the next Save asks";
    if (c.oldFile) { EXPECT_EQ(readFile(c.oldFile), oldText); }
    EXPECT_EQ(leftoverTemporaries(dir.path()), std::vector<std::string>{});
    EXPECT_EQ(readFile("circuit"), switchRecord);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveRefused,
                         ::testing::Values(Unsavable{"FolderMissing", "gone/c", nothing, nullptr, false},
                                           Unsavable{"FolderNobodyMayWrite", "ro/c", linkToProc, nullptr, false},
                                           Unsavable{"FolderWithoutWritePermission", "lock/c", lockedFolder, "lock/c",
                                                     true},
                                           Unsavable{"ReadOnlyFile", "c", readOnlyFile, "c", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
