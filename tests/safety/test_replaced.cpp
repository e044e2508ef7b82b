// A Save that replaces a file keeps its old bytes first, unless this session
// knows them: it wrote them there, or read them in a load that passed over
// nothing. A load that passes over records says so once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "digital/gate.h"
#include "support/editing_checks.h"
#include "support/permissions.h"
#include "support/session.h"
#include "support/state_home.h"

using namespace gesture;
using namespace editing;

namespace fs = std::filesystem;

namespace {

// A full adder with the spacing and line ends of a file written elsewhere,
// so that the kept copy shows it is the bytes, not the circuit, that are
// kept.
const std::string fullAdder =
    "0 150 95 2\r\n2 250 95 2\r\n0  150 195 2\r\n6 300 100 0\r\n6 300 200 0\r\n6 300 300 0\r\n"
    "5 100 95 1\r\n5 100 195 1\r\n7 0 0 1\r\n285 100 160 100";
const std::string oneSwitch = "6 30 30 0\n";

std::string recordsOf(const StoreView& v) {
    std::string records;
    for (const ElementView& e : v.elements) {
        records += std::to_string(e.type) + " " + std::to_string(e.ox) + " " + std::to_string(e.oy) + " " +
                   std::to_string(e.n) + "\n";
        if (e.type == kindConnector)
            records += std::to_string(e.startx) + " " + std::to_string(e.starty) + " " + std::to_string(e.endx) + " " +
                       std::to_string(e.endy) + "\n";
    }
    return records;
}

std::string confirmation(const std::string& name) { return "Circuit saved in File \"" + name + "\"."; }

struct ReplaceCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before;
    std::vector<std::string> args;
    std::string script;                    // ends with the Save whose box is snapped
    std::string savedAs;                   // the name the confirmation shows
    std::string keptName;                  // NAME in replaced-NAME-TIME; "" when nothing is kept
    std::string kept;                      // the bytes kept
    std::function<void()> meanwhile = {};  // done by another program after the first pass
};

TEST(ReplaceOnSave, TheOldBytesAreKeptUnlessThisSessionKnowsThem) {
    const std::string partly = "6 200 100 0\n99 1 2 3\n";
    const std::string saveAsC = button(2) + typeLine("c") + snapStep("saved.png");
    // The same over a c that is there: its replacing is agreed to first.
    const std::string saveOverC = button(2) + typeLine("c") + keys({'y'}) + snapStep("saved.png");
    const ReplaceCase cases[] = {
        {"a file this session never read", {{"c", fullAdder}}, {}, place(kindSwitch) + saveOverC, "c", "c", fullAdder},
        {"the file loaded, then edited", {{"c", fullAdder}}, {"c"}, place(kindSwitch) + saveOverC, "c", "", ""},
        {"saved twice",
         {},
         {},
         place(kindSwitch) + saveAsC + anyKey() + place(kindNot) + button(2) + snapStep("saved.png"),
         "c",
         "",
         ""},
        {"a partly loaded file", {{"c", partly}}, {"c"}, anyKey() + place(kindSwitch) + saveOverC, "c", "c", partly},
        {"a file someone changed after it was loaded",
         {{"c", oneSwitch}},
         {"c"},
         place(kindNot) + saveOverC,
         "c",
         "c",
         fullAdder,
         [] { writeFile("c", fullAdder); }},
        {"a file someone changed after it was saved",
         {},
         {},
         place(kindSwitch) + saveAsC + anyKey() + place(kindNot) + button(2) + snapStep("saved.png"),
         "c",
         "c",
         "changed\n"},
        {"a link to a file never read",
         {{"c", fullAdder}},
         {},
         place(kindSwitch) + button(2) + typeLine("l") + keys({'y'}) + snapStep("saved.png"),
         "l",
         "c",
         fullAdder},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        StateHome state;
        TempDir dir;
        for (const auto& [name, text] : c.before) writeFile(name, text);
        std::filesystem::create_symlink("c", "l");
        bool changedAfterSave = std::string(c.name).find("after it was saved") != std::string::npos;
        SessionOptions options;
        int passes = 0;
        options.afterPass = [&] {
            ++passes;
            if (passes == 1 && c.meanwhile) c.meanwhile();
            // once the first Save is done, another program writes the file
            if (changedAfterSave && std::filesystem::exists("c") && readFile("c") == oneSwitch)
                writeFile("c", "changed\n");
        };
        ::testing::internal::CaptureStderr();
        SessionResult r = runSession(c.script + anyKey() + idle(), c.args, options);
        std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(r.stalled);
        EXPECT_EQ(messageBoxDifference(snapped("saved.png"), confirmation(c.savedAs)), "");
        EXPECT_EQ(readFile("c"), recordsOf(r.last)) << "the Save wrote the circuit";
        EXPECT_TRUE(std::filesystem::is_symlink("l")) << "a Save through a link leaves the link";
        std::vector<std::string> replaced;
        for (const std::string& f : state.files())
            if (f.rfind("replaced-", 0) == 0) replaced.push_back(f);
        if (c.keptName.empty()) {
            EXPECT_EQ(replaced, std::vector<std::string>{});
            EXPECT_EQ(err.find("old contents"), std::string::npos) << err;
            continue;
        }
        if (replaced.size() != 1) {
            ADD_FAILURE() << "kept: " << ::testing::PrintToString(replaced);
            continue;
        }
        EXPECT_TRUE(
            std::regex_match(replaced[0], std::regex("replaced-" + c.keptName + "-\\d{4}-\\d\\d-\\d\\d-\\d{6}")))
            << replaced[0];
        std::string path = state.folder() + "/" + replaced[0];
        EXPECT_EQ(readFile(path), c.kept) << "byte for byte";
        EXPECT_NE(err.find("logicpad: the old contents of " + c.keptName + " are kept in " + path + "\n"),
                  std::string::npos)
            << err;
    }
}

// What the Save wrote is the circuit, and the kept file opens as the
// circuit that was replaced.
TEST(ReplaceOnSave, TheKeptFileOpensAsTheCircuitThatWasThere) {
    StateHome state;
    TempDir dir;
    const std::string adder = "0 150 95 2\n6 300 100 0\n5 100 95 1\n7 0 0 1\n285 100 160 100\n";
    writeFile("c", adder);
    ::testing::internal::CaptureStderr();
    SessionResult saved = runSession(place(kindSwitch) + button(2) + typeLine("c") + keys({'y'}) + anyKey() + idle());
    ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(saved.stalled);
    EXPECT_EQ(readFile("c"), oneSwitch);
    std::string kept = state.only("replaced-");
    ASSERT_NE(kept, "");
    SessionResult opened = runSession(idle(), {kept});
    EXPECT_EQ(recordsOf(opened.last), adder);
}

// A Save that cannot go ahead keeps nothing, however often it is tried: no
// copies pile up in the state folder for a file that was never replaced.
TEST(ReplaceOnSave, ASaveThatCannotGoAheadKeepsNothing) {
    PermissionChecksApply permissions;
    if (!permissions.apply()) GTEST_SKIP() << "permissions do not stop this process";
    StateHome state;
    TempDir dir;
    fs::create_directory("ro");
    writeFile("ro/rw", "6 200 100 0\n");
    ::chmod("ro", 0555);
    std::string script =
        place(kindSwitch) + button(2) + typeLine("ro/rw") + keys({'y'}) + snapStep("refused.png") + anyKey();
    for (int i = 1; i < 211; ++i) script += button(2) + anyKey();
    ::testing::internal::CaptureStderr();
    SessionResult r = runSession(script + idle());
    std::string err = ::testing::internal::GetCapturedStderr();
    ::chmod("ro", 0755);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(messageBoxDifference(snapped("refused.png"), "File could not be Saved"), "");
    EXPECT_EQ(readFile("ro/rw"), "6 200 100 0\n");
    EXPECT_EQ(err.find("old contents"), std::string::npos) << err;
    for (const std::string& name : state.files()) EXPECT_NE(name.rfind("replaced-", 0), 0u) << name;
}

// Save replaces the bytes, not the file: its owner, group and mode stay, and
// so do its other names.
TEST(ReplaceOnSave, TheFileKeepsItsOwnerItsModeAndItsOtherNames) {
    if (!isRoot()) GTEST_SKIP() << "only root can give a file to another user";
    StateHome state;
    TempDir dir;
    writeFile("x", "6 200 100 0\n");
    ASSERT_EQ(::chown("x", 1234, 2345), 0);
    ASSERT_EQ(::chmod("x", 0640), 0);
    ASSERT_EQ(::link("x", "y"), 0);
    writeFile("z", "6 200 100 0\n");
    ASSERT_EQ(::chown("z", 1234, 2345), 0);
    ASSERT_EQ(::chmod("z", 0604), 0);
    ::testing::internal::CaptureStderr();
    SessionResult r = runSession(place(kindSwitch) + button(2) + typeLine("x") + keys({'y'}) + anyKey() + button(0) +
                                 place(kindLed) + button(2) + typeLine("z") + keys({'y'}) + anyKey() + idle());
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(r.stalled);
    for (const char* name : {"x", "z"}) {
        struct stat st;
        ASSERT_EQ(::stat(name, &st), 0);
        EXPECT_EQ(st.st_uid, 1234u) << name;
        EXPECT_EQ(st.st_gid, 2345u) << name;
        EXPECT_EQ(st.st_mode & 07777, std::string(name) == "x" ? 0640u : 0604u) << name;
    }
    EXPECT_EQ(readFile("x"), oneSwitch);
    EXPECT_EQ(readFile("y"), oneSwitch) << "the other name of x";
    EXPECT_EQ(readFile("z"), "5 30 30 1\n");
    std::vector<std::string> kept = state.files();
    ASSERT_EQ(kept.size(), 2u) << err;
    for (const std::string& name : kept) EXPECT_EQ(readFile(state.folder() + "/" + name), "6 200 100 0\n");
}

// The access control list: the owner, the user nobody and the owning group
// may read and write, others read (the bytes setfacl -m u:nobody:rw writes).
std::string nobodyMayWrite() {
    std::string acl;
    auto put = [&acl](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += char(v >> (8 * i) & 0xff);
    };
    put(2, 4);  // the format's version
    const uint32_t none = 0xffffffff;
    for (const auto& [tag, perm, id] : {std::tuple<uint32_t, uint32_t, uint32_t>{0x01, 6, none},
                                        {0x02, 6, 65534},
                                        {0x04, 6, none},
                                        {0x10, 6, none},
                                        {0x20, 4, none}}) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return acl;
}

std::string attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "" : std::string(value, std::size_t(n));
}

// A Save by rename gives the new file the old one's access control list and
// extended attributes; where one cannot be given (here a security.
// attribute without the right to set it), the file is written in place and
// keeps them all.
TEST(ReplaceOnSave, TheFileKeepsItsAccessListAndExtendedAttributes) {
    StateHome state;
    TempDir dir;
    writeFile("x", "6 200 100 0\n");
    if (::setxattr("x", "user.course", "cs101", 5, 0) != 0)
        GTEST_SKIP() << "the file system of " << dir.path() << " takes no user extended attributes ("
                     << std::strerror(errno) << "): nothing to keep";
    const std::string acl = nobodyMayWrite();
    ASSERT_EQ(::setxattr("x", "system.posix_acl_access", acl.data(), acl.size(), 0), 0) << std::strerror(errno);
    struct stat before;
    ASSERT_EQ(::stat("x", &before), 0);
    SessionResult r = runSession(place(kindSwitch) + button(2) + typeLine("x") + keys({'y'}) + anyKey() + idle());
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(readFile("x"), oneSwitch);
    EXPECT_EQ(attribute("x", "user.course"), "cs101");
    EXPECT_EQ(attribute("x", "system.posix_acl_access"), acl);
    struct stat after;
    ASSERT_EQ(::stat("x", &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_NE(after.st_ino, before.st_ino) << "written by a rename";

    if (!isRoot()) GTEST_SKIP() << "only root can set a security. attribute to test the write in place";
    ASSERT_EQ(::setxattr("x", "security.logicpad", "1", 1, 0), 0) << std::strerror(errno);
    {
        CapabilityLowered noAdmin(CAP_SYS_ADMIN);
        ASSERT_TRUE(noAdmin.lowered());
        SessionResult again = runSession(place(kindLed) + button(2) + typeLine("x") + keys({'y'}) + anyKey() + idle());
        ASSERT_FALSE(again.stalled);
    }
    EXPECT_EQ(readFile("x"), "5 30 30 1\n");
    struct stat inPlace;
    ASSERT_EQ(::stat("x", &inPlace), 0);
    EXPECT_EQ(inPlace.st_ino, after.st_ino) << "written in place";
    EXPECT_EQ(attribute("x", "security.logicpad"), "1");
    EXPECT_EQ(attribute("x", "user.course"), "cs101");
    EXPECT_EQ(attribute("x", "system.posix_acl_access"), acl);
}

// A file another program keeps locked is not waited on for ever: after a
// few seconds the Save fails, says why, and neither the file nor the state
// folder is changed.
TEST(ReplaceOnSave, AFileKeptLockedByAnotherProgramIsNotReplaced) {
    StateHome state;
    TempDir dir;
    writeFile("x", "6 200 100 0\n");
    const int held = ::open("x", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ::testing::internal::CaptureStderr();
    SessionResult r =
        runSession(place(kindSwitch) + button(2) + typeLine("x") + keys({'y'}) + snapStep("refused.png") + anyKey());
    const std::string err = ::testing::internal::GetCapturedStderr();
    ::close(held);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(messageBoxDifference(snapped("refused.png"), "File could not be Saved"), "");
    EXPECT_NE(err.find("another program holds a lock on it"), std::string::npos) << err;
    EXPECT_EQ(readFile("x"), "6 200 100 0\n");
    EXPECT_EQ(state.only("replaced-"), "");
}

// --- A load that passes over records -------------------------------------

const std::string partlyRead = "Parts of the File could not be Read";

TEST(PartlyLoaded, OneMessageBoxPerFileHoweverManyRecordsWereSkipped) {
    TempDir dir;
    // three records passed over, each for another reason
    writeFile("a", "6 200 100 0\n99 1 2 3\n0 50 50 25\n5 185 100 1\n6 1 40000 0\n");
    writeFile("b", "4 100 100 1\n-3 0 0 0\n");
    writeFile("whole", "5 300 300 1\n");
    SessionResult r = runSession(
        snapStep("first.png") + anyKey() + snapStep("second.png") + anyKey() + snapStep("after.png") + idle(),
        {"a", "whole", "b"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(messageBoxDifference(snapped("first.png"), partlyRead), "");
    EXPECT_EQ(messageBoxDifference(snapped("second.png"), partlyRead), "") << "the second file's box";
    EXPECT_NE(messageBoxDifference(snapped("after.png"), partlyRead), "") << "no third box";
    EXPECT_EQ(r.last.elements.size(), 4u);
}

TEST(PartlyLoaded, AFullCircuitSaysThatInstead) {
    TempDir dir;
    std::string many;
    for (int i = 0; i < 201; ++i) many += "4 100 100 1\n";
    writeFile("many", many);
    SessionResult r = runSession(snapStep("box.png") + anyKey() + snapStep("after.png") + idle(), {"many"});
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(messageBoxDifference(snapped("box.png"), "Circuit is full"), "");
    EXPECT_NE(messageBoxDifference(snapped("after.png"), partlyRead), "") << "one box for the file";
}

}  // namespace
