// The safety net and the readers under faults, each tried on the real
// programs as separate processes: many editors sharing one state folder, a
// file-size limit, FIFOs and devices where files are expected, input of no
// end. Every command runs under a timeout, so a hang fails fast.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "digital/gate.h"
#include "support/editing_checks.h"
#include "support/session.h"
#include "support/state_home.h"

using namespace gesture;
using namespace editing;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;  // the exit status; 124 when the timeout ended it
    std::string out, err;
};

// Runs `command` with bash in the current folder, $TOOL naming
// logicpad-tool, for at most `seconds`.
Outcome run(const std::string& command, int seconds = 30) {
    writeFile(".command", "TOOL='" + std::string(LOGICPAD_TOOL) + "'\n" + command + "\n");
    const std::string line =
        "timeout -s KILL " + std::to_string(seconds) + " bash .command > .out 2> .err < /dev/null; echo $? > .status";
    Outcome o;
    if (std::system(line.c_str()) != 0) return o;
    o.status = std::atoi(readFile(".status").c_str());
    if (o.status == 137) o.status = 124;
    o.out = readFile(".out");
    o.err = readFile(".err");
    return o;
}

// The command line that runs ARGS... and then writes to `path` the most
// memory it held, in KiB. It is started from a small process of its own,
// since a process counts the memory of the one it was forked from.
std::string measuringMemory(const std::string& path) {
    return "python3 -c 'import resource, subprocess, sys; r = subprocess.call(sys.argv[1:]); "
           "open(\"" +
           path +
           "\", \"w\").write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)); "
           "sys.exit(r)'";
}

// A Save over the file x that is there, its replacing agreed to.
const std::string saveOverX = place(kindSwitch) + button(2) + typeLine("x") + keys({'y'}) + anyKey();

// Each of `editors` editors, in a folder of its own with a file x of its
// own, saves over x at the same moment, all sharing one state folder. Every
// old x must be kept, each in the file that its editor names.
void everyOldContentsKept(int editors) {
    StateHome state;
    TempDir dir;
    writeFile("save.replay", saveOverX);
    for (int i = 0; i < editors; ++i) {
        fs::create_directory("e" + std::to_string(i));
        writeFile("e" + std::to_string(i) + "/x", "6 " + std::to_string(100 + 5 * i) + " 100 0\n");
    }
    const Outcome o = run("for i in $(seq 0 " + std::to_string(editors - 1) +
                          "); do (cd e$i && exec \"$TOOL\" replay ../save.replay 2> err) & done; wait");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::regex told("logicpad: the old contents of x are kept in (.*)\n");
    std::set<std::string> paths;
    for (int i = 0; i < editors; ++i) {
        const std::string e = "e" + std::to_string(i);
        std::smatch m;
        const std::string err = readFile(e + "/err");
        ASSERT_TRUE(std::regex_match(err, m, told)) << e << ": " << err;
        EXPECT_EQ(readFile(m[1]), "6 " + std::to_string(100 + 5 * i) + " 100 0\n") << e << " was told " << m[1];
        EXPECT_EQ(readFile(e + "/x"), "6 30 30 0\n");
        paths.insert(m[1]);
    }
    EXPECT_EQ(paths.size(), std::size_t(editors));
    EXPECT_EQ(state.files().size(), std::size_t(editors));
}

TEST(SafetyNet, TenEditorsSavingAtOnceEachKeepTheirOwnOldContents) { everyOldContentsKept(10); }
TEST(SafetyNet, ThirtyEditorsSavingAtOnceEachKeepTheirOwnOldContents) { everyOldContentsKept(30); }

// `editors` editors in one folder save a circuit of their own over the one
// file x at the same moment, sharing one state folder. They take turns, so
// every content x ever held survives: the last in x, each other in the
// state folder, none twice.
void everyContentSurvives(int editors, bool xExists) {
    StateHome state;
    TempDir dir;
    std::multiset<std::string> contents;
    if (xExists) {
        writeFile("x", "6 400 400 0\n");
        contents.insert(readFile("x"));
    }
    for (int i = 0; i < editors; ++i) {
        const int at = 100 + 5 * i;
        // Y agrees to replace an x that is there by then, or else closes the
        // box that says x was saved.
        writeFile("e" + std::to_string(i) + ".replay", place(kindSwitch) + drag(30, 30, at, 100) + button(2) +
                                                           typeLine("x") + keys({'y'}) + anyKey() + idle());
        contents.insert("6 " + std::to_string(at) + " 100 0\n");
    }
    const Outcome o = run("for i in $(seq 0 " + std::to_string(editors - 1) +
                          "); do \"$TOOL\" replay e$i.replay 2> err$i & done; wait");
    ASSERT_EQ(o.status, 0) << o.err;
    std::multiset<std::string> survived = {readFile("x")};
    for (const std::string& f : state.files()) survived.insert(readFile(state.folder() + "/" + f));
    EXPECT_EQ(survived, contents);
    for (const fs::directory_entry& e : fs::directory_iterator(".")) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.rfind(".logicpad-save-", 0), std::string::npos) << "a temporary file left: " << name;
    }
}

TEST(SafetyNet, ThirtyEditorsSavingOverOneFileLoseNoContents) { everyContentSurvives(30, true); }
TEST(SafetyNet, ThirtyEditorsMakingOneNewFileLoseNoContents) { everyContentSurvives(30, false); }

// 1,284 bytes of circuit against a limit of 1,024: the recovery file cannot
// be written, nor can a Save; the editor says so and goes on to the end.
TEST(SafetyNet, AFileSizeLimitFailsWritesAndEndsNothing) {
    StateHome state;
    TempDir dir;
    std::string big;
    for (int i = 0; i < 107; ++i) big += "4 " + std::to_string(100 + i) + " 100 1\n";
    ASSERT_EQ(big.size(), 1284u);
    writeFile("big", big);
    writeFile("x", "6 200 200 0\n");
    writeFile("place.replay", place(kindSwitch) + idle());
    writeFile("save.replay", place(kindSwitch) + button(2) + typeLine("x") + anyKey() + idle());
    const Outcome placed = run("ulimit -f 1; \"$TOOL\" replay place.replay big");
    EXPECT_EQ(placed.status, 0);
    EXPECT_EQ(placed.err, "logicpad: unsaved work cannot be kept in " + state.folder() + " (File too large)\n");
    const Outcome saved = run("ulimit -f 1; \"$TOOL\" replay save.replay big");
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(readFile("x"), "6 200 200 0\n") << "nothing half-written";
    EXPECT_EQ(state.files(), std::vector<std::string>{});
}

// A FIFO that nobody reads or writes, a device, a socket: nothing waits on
// them, reads them or writes them, and each is refused as what it is not.
TEST(SafetyNet, NoCommandWaitsOnAFifoOrReadsADevice) {
    StateHome state;
    TempDir dir;
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    ASSERT_EQ(::mkfifo("fifo.png", 0600), 0);
    writeFile("v.txt", "S1 | L1\n0 | 0\n");
    writeFile("c", "6 200 100 0\n5 185 100 1\n");
    writeFile("quit.replay", idle());
    writeFile("snap.replay", idle() + snapStep("fifo.png") + idle());
    writeFile("device.replay", idle() + snapStep("/dev/null") + idle());
    ASSERT_EQ(::symlink("/dev/null", "null.png"), 0);  // the device under a picture's name
    struct Case {
        const char* command;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"table fifo", 1, "fifo: cannot be opened (not a regular file)"},
        {"eval fifo --set 1", 1, "fifo: cannot be opened (not a regular file)"},
        {"test fifo --vectors v.txt", 1, "fifo: cannot be opened (not a regular file)"},
        {"test c --vectors fifo", 2, "fifo: not a regular file"},
        {"test c --vectors /dev/zero", 2, "/dev/zero: not a regular file"},
        {"render fifo -o x.png", 1, "fifo: cannot be opened (not a regular file)"},
        {"verilog fifo", 1, "fifo: cannot be opened (not a regular file)"},
        {"grade --vectors v.txt fifo", 1, "fifo: not graded: cannot be opened (not a regular file)"},
        {"grade --vectors fifo c", 2, "fifo: not a regular file"},
        {"grade --vectors /dev/zero c", 2, "/dev/zero: not a regular file"},
        {"grade --vectors v.txt c --report fifo", 2, "fifo: cannot be written (not a regular file)"},
        {"grade --vectors v.txt c --junit /dev/null", 2, "/dev/null: cannot be written (not a regular file)"},
        {"replay fifo", 2, "cannot read script fifo (not a regular file)"},
        {"replay /dev/zero", 2, "cannot read script /dev/zero (not a regular file)"},
        // The kernel's files that say they hold nothing: /proc/kmsg waits
        // for the next message when read (root may open it; others are
        // refused its opening).
        {"grade --vectors /proc/kmsg c", 2, "/proc/kmsg: "},
        {"replay /proc/kmsg", 2, "cannot read script /proc/kmsg ("},
        {"test c --vectors /proc/self/status", 2, "/proc/self/status: not a regular file"},
        {"table /proc/self/status", 1, "/proc/self/status: cannot be opened (not a regular file)"},
        {"render c -o fifo.png", 1, "fifo.png: cannot be written (not a regular file)"},
        {"render c -o null.png", 1, "null.png: cannot be written (not a regular file)"},
        {"replay snap.replay", 1, "line 2: could not write fifo.png (not a regular file)"},
        {"replay device.replay", 1, "line 2: could not write /dev/null (not a regular file)"},
    };
    for (const Case& c : cases) {
        const Outcome o = run("\"$TOOL\" " + std::string(c.command), 10);
        EXPECT_EQ(o.status, c.status) << c.command << ": " << o.err;
        EXPECT_NE((o.out + o.err).find(c.said), std::string::npos) << c.command << ": " << o.out << o.err;
    }
    EXPECT_EQ(readFile("v.txt"), "S1 | L1\n0 | 0\n");
    struct stat st;
    EXPECT_TRUE(::lstat("fifo.png", &st) == 0 && S_ISFIFO(st.st_mode)) << "the FIFO is left as it was";
    EXPECT_TRUE(::stat("/dev/null", &st) == 0 && S_ISCHR(st.st_mode));
}

// The editor refuses a FIFO named on its command line or in the Open dialog
// with the message for every file it cannot open, and goes on; a Save over
// one is refused too.
TEST(SafetyNet, TheEditorOpensNoFifo) {
    StateHome state;
    TempDir dir;
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    writeFile("start.replay", snapStep("start.png") + anyKey() + idle());
    writeFile("open.replay", button(1) + typeLine("fifo") + snapStep("open.png") + anyKey() + idle());
    EXPECT_EQ(run("\"$TOOL\" replay start.replay fifo", 10).status, 0);
    EXPECT_EQ(run("\"$TOOL\" replay open.replay", 10).status, 0);
    writeFile("save.replay", place(kindSwitch) + button(2) + typeLine("fifo") + snapStep("save.png") + anyKey());
    EXPECT_EQ(run("\"$TOOL\" replay save.replay", 10).status, 0);
    EXPECT_EQ(messageBoxDifference(snapped("save.png"), "File could not be Saved"), "") << "nor saves over one";
    EXPECT_EQ(state.only("replaced-"), "");
    EXPECT_EQ(messageBoxDifference(snapped("start.png"), "File could not be Opened"), "");
    EXPECT_EQ(messageBoxDifference(snapped("open.png"), "File could not be Opened"), "");
}

// A vector file or a script past the limit is refused before it is read:
// these are sparse, so they cost no disk.
TEST(SafetyNet, VectorFilesAndScriptsAboveTheLimitAreRefusedUnread) {
    TempDir dir;
    writeFile("c", "6 200 100 0\n5 185 100 1\n");
    writeFile("v.txt", "S1 | L1\n");
    ASSERT_EQ(::truncate("v.txt", off_t(65) << 20), 0);
    writeFile("s.replay", "move 1 1\n");
    ASSERT_EQ(::truncate("s.replay", off_t(65) << 20), 0);
    const Outcome tested = run("\"$TOOL\" test c --vectors v.txt", 10);
    EXPECT_EQ(tested.status, 2);
    EXPECT_NE(tested.err.find("v.txt: larger than 64 MiB"), std::string::npos) << tested.err;
    const Outcome graded = run("\"$TOOL\" grade --vectors v.txt c", 10);
    EXPECT_EQ(graded.status, 2);
    EXPECT_NE(graded.err.find("v.txt: larger than 64 MiB"), std::string::npos) << graded.err;
    const Outcome replayed = run("\"$TOOL\" replay s.replay", 10);
    EXPECT_EQ(replayed.status, 2);
    EXPECT_NE(replayed.err.find("cannot read script s.replay (larger than 64 MiB)"), std::string::npos) << replayed.err;
}

// A file far too big to be a circuit is not replaced, nor copied, nor read
// whole: Save refuses it at once and says why.
TEST(SafetyNet, ASaveOverAHugeFileRefusesItWithoutReadingIt) {
    StateHome state;
    TempDir dir;
    writeFile("f", "");
    ASSERT_EQ(::truncate("f", off_t(1) << 30), 0);
    writeFile("save.replay",
              place(kindSwitch) + button(2) + typeLine("f") + keys({'y'}) + snapStep("refused.png") + anyKey());
    const Outcome o = run(measuringMemory("kib") + " \"$TOOL\" replay save.replay", 20);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(messageBoxDifference(snapped("refused.png"), "File could not be Saved"), "");
    EXPECT_NE(o.err.find("logicpad: " + dir.file("f") +
                         " is not replaced: at 1073741824 bytes it is too big to be a circuit file"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(fs::file_size("f"), std::uintmax_t(1) << 30);
    EXPECT_EQ(state.only("replaced-"), "") << "no copy";
    const long kib = std::atol(readFile("kib").c_str());
    RecordProperty("max_kib", int(kib));
    EXPECT_GT(kib, 0);
    EXPECT_LT(kib, 200 * 1024) << "the editor's whole memory, in KiB";
}

// A user saving over a file of root's in a folder the user may write: a
// rename would give the file to the user, so it is written in place and
// stays root's. Its old bytes are kept first all the same.
TEST(SafetyNet, AFileWhoseOwnerCannotBeSetAgainIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can start a program as another user";
    TempDir dir;
    ASSERT_EQ(::chmod(".", 0777), 0);
    fs::create_directory("state");
    ASSERT_EQ(::chown("state", 1234, 1234), 0);
    writeFile("x", "6 200 100 0\n");
    ASSERT_EQ(::chmod("x", 0666), 0);
    writeFile("save.replay", saveOverX);
    ASSERT_EQ(::chmod("save.replay", 0644), 0);
    const Outcome o =
        run("XDG_STATE_HOME=$PWD/state setpriv --reuid 1234 --regid 1234 --clear-groups \"$TOOL\" replay "
            "save.replay",
            20);
    EXPECT_EQ(o.status, 0) << o.err;
    struct stat st;
    ASSERT_EQ(::stat("x", &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(readFile("x"), "6 30 30 0\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(o.err, m, std::regex("the old contents of x are kept in (.*)\n"))) << o.err;
    EXPECT_EQ(readFile(m[1]), "6 200 100 0\n");
}

// A disk with room for the new bytes once, but not for a second copy beside
// the old file (a shim fails every write of a file being made in the
// folder): the Save writes the file in place, as it does a file with other
// names, and keeps the old bytes first all the same. A new file cannot be
// made there at all, and its Save fails as on any full disk.
TEST(SafetyNet, ASaveNeedsRoomForTheNewBytesOnceNotForASecondCopy) {
    StateHome state;
    TempDir dir;
    writeFile("x", "6 200 100 0\n");
    ASSERT_EQ(::link("x", "y"), 0);
    writeFile("z", "6 200 100 0\n");
    fs::create_directory("pics");
    for (const char* name : {"x", "z", "new"})
        writeFile(std::string("save-") + name + ".replay",
                  place(kindSwitch) + button(2) + typeLine(name) + (std::string(name) == "new" ? "" : keys({'y'})) +
                      snapStep("pics/" + std::string(name) + ".png") + anyKey() + idle());
    const std::string shim =
        "LD_PRELOAD='" + std::string(LOGICPAD_NO_ROOM_SHIM) +
        "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" LOGICPAD_NO_ROOM_IN=\"$PWD\" ";
    for (const char* name : {"x", "z", "new"}) {
        const Outcome o = run(shim + "\"$TOOL\" replay save-" + name + ".replay");
        EXPECT_EQ(o.status, 0) << o.err;
    }
    EXPECT_EQ(messageBoxDifference(snapped("pics/x.png"), "Circuit saved in File \"x\"."), "");
    for (const char* name : {"x", "y", "z"}) EXPECT_EQ(readFile(name), "6 30 30 0\n") << name;
    EXPECT_FALSE(fs::exists("new"));
    EXPECT_EQ(messageBoxDifference(snapped("pics/new.png"), "File could not be Saved"), "");
    std::vector<std::string> kept;  // x's and z's old bytes, and the unsaved circuit of the failed Save
    for (const std::string& name : state.files())
        if (name.rfind("replaced-", 0) == 0) kept.push_back(name);
    ASSERT_EQ(kept.size(), 2u);
    for (const std::string& name : kept) EXPECT_EQ(readFile(state.folder() + "/" + name), "6 200 100 0\n");
}

}  // namespace
