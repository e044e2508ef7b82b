// Names from files, and the names of files, on the lines the programs write
// to a terminal: whatever bytes a name holds, no control character reaches
// the terminal raw, so no file can erase a line, move the cursor or forge a
// line of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/shown_name.h"
#include "support/session.h"
#include "tool/circuits.h"

namespace fs = std::filesystem;

namespace {

// The bytes a name may hold to fool a terminal: a line erased and the
// cursor sent home, a carriage return, a line break that starts a forged
// line, a tab, DEL, and the C1 control CSI as UTF-8 spells it.
const std::vector<std::string> tricks = {
    "\x1b[2K\x1b[G",
    "\r",
    "\n: 8 passed, 0 failed: no warnings",
    "\t",
    "\x7f",
    "\xc2\x9b"
    "2K",
};

// The first raw control byte of `text` other than its line breaks, or "".
std::string rawControl(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if ((c < 0x20 && c != '\n') || c == 0x7f) return "byte " + std::to_string(c) + " at " + std::to_string(at);
        if (c == 0xc2 && at + 1 < text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xe0) == 0x80)
            return "C1 control at " + std::to_string(at);
    }
    return "";
}

int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// Every command, over files whose names end in `tail`: a circuit whose
// switch's name is passed over, vectors that name what the circuit lacks,
// a script with an unknown step, outputs into a folder that is not there.
std::vector<std::vector<std::string>> commandsFor(const std::string& tail) {
    const std::string c = "c" + tail, v = "v" + tail, s = "s" + tail, gone = "gone" + tail;
    return {
        {"check", c},
        {"table", c},
        {"eval", c, "--set", "1"},
        {"test", c, "--vectors", v},
        {"test", c, "--vectors", gone},
        {"render", c, "-o", gone + "/o.png"},
        {"verilog", c},
        {"grade", "--vectors", v, c, gone},
        {"grade", "--vectors", "plain-v", c, "--report", gone + "/r.json"},
        {"replay", s},
        {"table", gone},
        {"table" + tail},
    };
}

// The files commandsFor names, with `inside` in the names they hold.
void makeFiles(const std::string& tail, const std::string& inside) {
    writeFile("c" + tail, "6 200 100 0\n5 185 100 1\nname 1 a-" + inside + "\n");
    writeFile("v" + tail, "S1 Q-" + inside + " | L1\n0 0 | 0\n");
    writeFile("plain-v", "S1 | L1\n0 | 0\n1 | 1\n");
    writeFile("s" + tail, "zz" + inside + " 1\n");
}

TEST(ShownNames, NoCommandWritesAControlCharacterOfAFileName) {
    TempDir dir;
    makeFiles("-plain", "b");
    std::vector<int> plainLines;
    for (const auto& command : commandsFor("-plain")) {
        const ToolRun r = runTool(command);
        plainLines.push_back(lines(r.out + r.err));
    }
    for (const std::string& trick : tricks) {
        SCOPED_TRACE(quotedName(trick));
        const std::string tail = "-" + trick;
        makeFiles(tail, "b");
        const auto commands = commandsFor(tail);
        for (std::size_t k = 0; k < commands.size(); ++k) {
            const ToolRun r = runTool(commands[k]);
            const std::string said = r.out + r.err;
            EXPECT_EQ(rawControl(said), "") << commands[k][0] << ": " << quotedName(said);
            EXPECT_EQ(lines(said), plainLines[k]) << commands[k][0] << ": no line more or less: " << quotedName(said);
            const std::string escaped = quotedName(tail).substr(1, quotedName(tail).size() - 2);
            EXPECT_NE(said.find(escaped), std::string::npos) << "the name is shown, escaped: " << quotedName(said);
        }
    }
}

TEST(ShownNames, NoCommandWritesAControlCharacterOfANameInAFile) {
    TempDir dir;
    for (const std::string& trick : tricks) {
        SCOPED_TRACE(quotedName(trick));
        makeFiles("", trick);
        for (const auto& command : commandsFor("")) {
            const ToolRun r = runTool(command);
            EXPECT_EQ(rawControl(r.out + r.err), "") << command[0] << ": " << quotedName(r.out + r.err);
        }
    }
}

// The editor names its state folder on standard error: a folder with such
// a name is shown quoted too.
TEST(ShownNames, TheEditorWritesNoControlCharacterOfAFolderName) {
    TempDir dir;
    writeFile("leave.replay", "click 614 375\n");
    for (const std::string& trick : tricks) {
        SCOPED_TRACE(quotedName(trick));
        const std::string home = dir.file("state" + trick);
        fs::create_directories(home);
        const std::string command =
            "XDG_STATE_HOME='" + home + "' '" + LOGICPAD_TOOL + "' replay leave.replay > out 2> err < /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string err = readFile("err");
        EXPECT_NE(err.find("the unsaved circuit is kept in"), std::string::npos) << quotedName(err);
        EXPECT_EQ(rawControl(err), "") << quotedName(err);
        EXPECT_EQ(lines(err), 1) << quotedName(err);
        fs::remove_all(home);
    }
}

}  // namespace
