// The state folder: where it is, how it is made, how start-up tidies it and
// names what earlier sessions left, and an editor that cannot write there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "digital/gate.h"
#include "support/editing_checks.h"
#include "support/file_size_limit.h"
#include "support/permissions.h"
#include "support/session.h"
#include "support/state_home.h"

using namespace gesture;
using namespace editing;

namespace fs = std::filesystem;

namespace {

const std::string escape = "key 27\n";

// An environment variable set (or unset, for nullptr) while the object lives.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had) previous = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (had)
            ::setenv(name.c_str(), previous.c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::string name, previous;
    bool had = false;
};

void setAge(const std::string& path, long seconds) {
    timeval times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    times[0].tv_usec = times[1].tv_usec = 0;
    ::utimes(path.c_str(), times);
}

int modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

std::string runCapturingStderr(const std::string& script, const std::vector<std::string>& files,
                               SessionResult* result = nullptr) {
    ::testing::internal::CaptureStderr();
    SessionResult r = runSession(script, files);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.stalled);
    EXPECT_EQ(r.status, 0);
    if (result) *result = r;
    return err;
}

TEST(StateFolder, IsMadeWhenFirstNeededOnlyForItsOwnerUnderTheHomeWhenXdgStateHomeIsNotSet) {
    TempDir dir;
    fs::create_directory("home");
    std::string home = dir.file("home");
    EnvVar xdg("XDG_STATE_HOME", nullptr);
    EnvVar homeVar("HOME", home.c_str());
    runCapturingStderr(escape, {});
    EXPECT_FALSE(fs::exists(home + "/.local")) << "nothing unsaved, nothing made";
    std::string err = runCapturingStderr(place(kindSwitch) + escape, {});
    std::string folder = home + "/.local/state/logicpad";
    for (const std::string& made : {home + "/.local", home + "/.local/state", folder})
        EXPECT_EQ(modeOf(made), 0700) << made;
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    std::string kept = fs::directory_iterator(folder)->path().string();
    EXPECT_EQ(modeOf(kept), 0600);
    EXPECT_EQ(readFile(kept), "6 30 30 0\n");
    EXPECT_NE(err.find(kept), std::string::npos) << err;
}

TEST(StateFolder, ARelativeXdgStateHomeCountsAsNotSet) {
    TempDir dir;
    fs::create_directory("home");
    EnvVar xdg("XDG_STATE_HOME", "relative");
    EnvVar homeVar("HOME", dir.file("home").c_str());
    runCapturingStderr(place(kindSwitch) + escape, {});
    EXPECT_FALSE(fs::exists("relative"));
    EXPECT_TRUE(fs::exists(dir.file("home") + "/.local/state/logicpad"));
}

// What a running editor does to its own recovery file: holds a lock on it
// for as long as it runs.
class HeldAsByARunningEditor {
public:
    explicit HeldAsByARunningEditor(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << path;
    }
    ~HeldAsByARunningEditor() { ::close(fd); }
    HeldAsByARunningEditor(const HeldAsByARunningEditor&) = delete;
    HeldAsByARunningEditor& operator=(const HeldAsByARunningEditor&) = delete;

private:
    int fd;
};

const long day = 24L * 3600;

TEST(StateFolder, StartUpRemovesOldFilesThenCopiesUntilFewerThan200NeverAnUnsavedCircuitOfAMonth) {
    StateHome state;
    TempDir dir;
    const std::string folder = state.folder();
    fs::create_directories(folder);
    auto make = [&](const std::string& name, long age) {
        writeFile(folder + "/" + name, "4 100 100 1\n");
        setAge(folder + "/" + name, age);
    };
    for (int i = 0; i < 205; ++i) make("cleared-2026-01-01-000000-" + std::to_string(i), day + 60L * (300 - i));
    make("replaced-c-2026-01-01-000000", 31 * day);
    // older than all the copies, younger than a month: a gone editor's work
    make("unsaved-2026-01-01-000000-99999998", 29 * day);
    make("unsaved-2026-01-01-000000-99999997", 31 * day);  // older than a month
    // a running editor's file stays however old
    make("unsaved-2026-01-01-000000-99999999", 40 * day);
    HeldAsByARunningEditor running(folder + "/unsaved-2026-01-01-000000-99999999");
    make(".logicpad-save-12-1", 120);  // left by an editor killed in a write
    // another editor's write in progress: process 1 always runs
    make(".logicpad-save-1-1", 0);
    make("notes.txt", 40 * day);
    std::string err = runCapturingStderr(escape, {});
    std::vector<std::string> left = state.files();
    std::vector<std::string> want = {".logicpad-save-1-1"};
    for (int i = 8; i < 205; ++i) want.push_back("cleared-2026-01-01-000000-" + std::to_string(i));
    want.push_back("notes.txt");
    // The start-up without a file also offered the gone editor's work (the
    // Esc declined it), which marks it as offered.
    want.push_back("unsaved-2026-01-01-000000-99999998-offered");
    want.push_back("unsaved-2026-01-01-000000-99999999");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
    EXPECT_EQ(err.find("99999999"), std::string::npos) << "a running editor's file is not named: " << err;
    EXPECT_NE(err.find("99999998"), std::string::npos) << err;
}

// A process id that no process has now: that of a child that has ended.
pid_t goneProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// An editor killed in the middle of a Save leaves its temporary file beside
// the file it saved; the next start-up removes it from the folders it may
// save into (where typed names go, and those of its files), and nothing
// else: not a write of a process that still runs, not another program's
// name, not a folder, not a folder it does not save into.
TEST(StateFolder, StartUpRemovesWhatKilledSavesLeftInTheFoldersItSavesInto) {
    StateHome state;
    TempDir dir;
    fs::create_directories("work");
    fs::create_directories("other");
    writeFile("work/c", "6 200 100 0\n");
    const std::string gone = std::to_string(goneProcess());
    const std::string left[] = {".logicpad-save-" + gone + "-1", "work/.logicpad-save-" + gone + "-Ab12Cd"};
    const std::string stay[] = {".logicpad-save-1-1", "other/.logicpad-save-" + gone + "-1", ".logicpad-save-notes",
                                "logicpad-save-" + gone + "-1", ".logicpad-save-" + gone + "-1.png"};
    for (const std::string& f : left) writeFile(f, "6 1 1 0\n");
    for (const std::string& f : stay) writeFile(f, "6 1 1 0\n");
    fs::create_directories(".logicpad-save-" + gone + "-2");
    SessionResult r = runSession(idle(), {"work/c"});
    ASSERT_FALSE(r.stalled);
    for (const std::string& f : left) EXPECT_FALSE(fs::exists(f)) << f;
    for (const std::string& f : stay) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::is_directory(".logicpad-save-" + gone + "-2"));
    EXPECT_EQ(readFile("work/c"), "6 200 100 0\n");
}

// However many copies there are, none younger than a day goes for room:
// the one just made is the one its owner may come back for.
TEST(StateFolder, NoCopyYoungerThanADayIsRemovedForRoom) {
    StateHome state;
    TempDir dir;
    const std::string folder = state.folder();
    fs::create_directories(folder);
    std::vector<std::string> made;
    auto make = [&](const std::string& name, long age) {
        writeFile(folder + "/" + name, "4 100 100 1\n");
        setAge(folder + "/" + name, age);
        made.push_back(name);
    };
    // 270 copies: the 20 older than a day go for room, none of the others.
    for (int i = 0; i < 20; ++i) make("replaced-x-2026-01-01-000000-" + std::to_string(i), day + 60L * (100 - i));
    std::vector<std::string> young;
    for (int i = 0; i < 250; ++i) {
        const std::string kind = i % 2 ? "cleared-2026-01-02-000000-" : "replaced-x-2026-01-02-000000-";
        make(kind + std::to_string(i), day - 60 - 60L * i);
        young.push_back(made.back());
    }
    runCapturingStderr(escape, {});
    std::sort(young.begin(), young.end());
    EXPECT_EQ(state.files(), young);
}

TEST(StateFolder, StartUpNamesTheNewestFiveRecoveryFilesOfEditorsThatAreGoneWhateverTheirProcessIds) {
    StateHome state;
    TempDir dir;
    const std::string folder = state.folder();
    fs::create_directories(folder);
    const int counts[] = {3, 5, 1, 2, 8, 4, 1, 6};  // oldest first
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) {
        std::string records;
        for (int k = 0; k < counts[i]; ++k) records += k % 2 ? "7 0 0 1\n10 10 20 20\n" : "4 100 100 1\n";
        std::string path = folder + "/unsaved-2026-01-0" + std::to_string(i + 1) + "-120000-99999999";
        // process 1 always runs, and this one is the test's own: neither
        // id says that the editor which wrote the file still runs
        if (i == 3) path = folder + "/unsaved-2026-01-04-120000-1";
        if (i == 4) path = folder + "/unsaved-2026-01-05-120000-" + std::to_string(::getpid());
        writeFile(path, records);
        setAge(path, 1000 - 100 * i);
        paths.push_back(path);
    }
    HeldAsByARunningEditor running(paths[6]);
    std::string err = runCapturingStderr(escape, {});
    auto line = [&](int i, const std::string& path) {
        std::string n = std::to_string(counts[i]) + (counts[i] == 1 ? " element" : " elements");
        return "logicpad: an earlier unsaved circuit of " + n + " is kept in " + path + " (open it with: logicpad " +
               path + ")\n";
    };
    // The newest is offered, and named as it is kept from then on.
    EXPECT_EQ(err, line(7, paths[7] + "-offered") + line(5, paths[5]) + line(4, paths[4]) + line(3, paths[3]) +
                       line(2, paths[2]) + "logicpad: and 2 more earlier unsaved circuits in " + folder + "\n");
    EXPECT_EQ(state.files().size(), 8u) << "nothing is removed or loaded";
}

// --- A folder that cannot be written --------------------------------------

TEST(StateFolder, UnderAReadOnlyHomeTheEditorWorksOnSaysSoOnceAndHarmsNothingSaved) {
    PermissionChecksApply permissions;
    if (!permissions.apply()) GTEST_SKIP() << "permissions do not stop this process";
    TempDir dir;
    fs::create_directory("home");
    ::chmod("home", 0555);
    EnvVar xdg("XDG_STATE_HOME", nullptr);
    EnvVar homeVar("HOME", dir.file("home").c_str());
    const std::string old = "0 150 95 2\n6 200 100 0\n";
    writeFile("old", old);
    SessionResult r;
    // A Clear and a Save over a file the session never read would each keep
    // a copy, and the way out the unsaved circuit. The window says once that
    // nothing can be kept, for a person who never sees standard error.
    std::string err = runCapturingStderr(
        place(kindNot) + button(0) + snapStep("told.png") + anyKey() + place(kindSwitch) + button(2) + typeLine("old") +
            keys({'y'}) + snapStep("refused.png") + anyKey() + place(kindLed) + idle() + snapStep("after.png") + escape,
        {}, &r);
    ::chmod("home", 0755);
    EXPECT_EQ(err, "logicpad: unsaved work cannot be kept in " + dir.file("home") +
                       "/.local/state/logicpad (Permission denied)\n");
    EXPECT_EQ(readFile("old"), old) << "a file whose old bytes cannot be kept is not replaced";
    EXPECT_EQ(messageBoxDifference(snapped("refused.png"), "File could not be Saved"), "");
    EXPECT_FALSE(messageBoxShown(snapped("after.png"), 27)) << "once a session";
    EXPECT_EQ(r.last.elements.size(), 2u) << "the switch and the LED placed after";
    EXPECT_EQ(std::distance(fs::directory_iterator("home"), fs::directory_iterator()), 0);
}

TEST(StateFolder, WritesThatFailHalfWayLeaveNothingHalfAndSayItOnce) {
    StateHome state;
    TempDir dir;
    const std::string saved = "6 200 100 0\n";
    writeFile("c", saved);
    std::string nots;
    for (int i = 0; i < 15; ++i) nots += place(kindNot);
    std::string err;
    SessionResult r;
    // 162 and 160 bytes of records against a limit of 150 (room enough for
    // the line on stderr, which the test keeps in a file): the Clear's copy
    // and the recovery file both fail part of the way through. The key
    // closes the message box that says so (under this limit no picture of
    // it can be written; another test looks at it).
    const std::string script = nots + button(0) + anyKey() + nots + place(kindNot) + escape;
    withFileSizeLimit(150, [&] { err = runCapturingStderr(script, {"c"}, &r); });
    EXPECT_EQ(err, "logicpad: unsaved work cannot be kept in " + state.folder() + " (File too large)\n");
    EXPECT_EQ(state.files(), std::vector<std::string>{}) << "no half-written file, no temporary file";
    EXPECT_EQ(readFile("c"), saved);
    EXPECT_EQ(r.last.elements.size(), 16u) << "the editor went on working";
}

// A rewrite that fails leaves the older copy where it was; once nothing is
// unsaved (here after a Clear) that copy goes too, or the next start-up would
// name a circuit as kept that nobody lost.
TEST(StateFolder, AnOlderCopyLeftByAFailedRewriteGoesWhenNothingIsUnsaved) {
    StateHome state;
    TempDir dir;
    std::string pause, nots;
    for (int i = 0; i < 120; ++i) pause += idle();  // over a second, at 10 ms a pass
    for (int i = 0; i < 15; ++i) nots += place(kindNot);
    SessionOptions options;
    options.afterPass = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
    // One NOT (10 bytes, kept), then sixteen (160 bytes, past the limit).
    const std::string script = place(kindNot) + pause + nots + pause + anyKey() + button(0) + pause;
    SessionResult r;
    ::testing::internal::CaptureStderr();
    withFileSizeLimit(150, [&] { r = runSession(script + escape, {}, options); });
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(err, "logicpad: unsaved work cannot be kept in " + state.folder() + " (File too large)\n");
    EXPECT_EQ(state.files(), std::vector<std::string>{}) << "the copy of the one NOT is gone with the Clear";
    EXPECT_EQ(r.last.elements.size(), 0u);
}

}  // namespace
