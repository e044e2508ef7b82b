// The layering check of ./test against small trees of its own: each case
// plants one include in one module and the check must name the file and the
// line when the include runs against the layering, and pass it otherwise.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/session.h"

namespace {

// One row plants one file. The name doubles as the test's name, so names must differ and hold
// nothing but letters, digits and underscores. The tests at the end that build their own trees
// reuse the type with an empty name and a null complaint, because plant() reads neither.
struct Planted {
    const char* name;
    const char* file;       // below the tree's root
    const char* include;    // the line planted as the file's second line
    const char* complaint;  // what the check says about line 2; nullptr: it passes
};

// GoogleTest finds this by the argument's namespace when it prints a parameter. Without it a
// failing row would show up as the raw bytes of four pointers.
void PrintTo(const Planted& c, std::ostream* os) { *os << c.name; }

// The status is the script's exit code, or -1 if the shell did not exit normally. The output holds
// both of its streams.
struct CheckRun {
    int status;
    std::string output;
};

// Runs the script in a shell and reads back what it said. A TempDir must be alive by then:
// check.out is a relative name and lands in the current folder, which TempDir has made the test's
// own.
CheckRun runCheck(const std::string& root) {
    // The quotes keep a path with spaces in one piece, so neither path may hold a single quote.
    // The redirection of stream 2 comes after that of stream 1, otherwise complaints on standard
    // error would miss the file.
    const std::string command =
        std::string("'") + LOGICPAD_SOURCE_DIR + "/tests/style/layering_check.sh' '" + root + "' > check.out 2>&1";
    // What system() returns is a wait status, not the exit code: an exit with 1 arrives as 256 on
    // Linux and WEXITSTATUS turns it back into 1.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile("check.out")};
}

// A tree with the one file, the include on its second line.
void plant(const std::string& root, const Planted& c) {
    const std::filesystem::path path = std::filesystem::path(root) / c.file;
    // Folders that exist already are left as they are, so repeated calls with one root build up a
    // single tree.
    std::filesystem::create_directories(path.parent_path());
    writeFile(path.string(), std::string("// planted\n") + c.include + "\n");
}

// A row with a complaint must fail and a row with nullptr must pass. Several come in pairs that
// differ in the folder alone: <cstdio> is refused in src/analysis and allowed in src/editor. The
// planted text need not be an include, as the rows with fwrite and exit show, and the mouse row
// has spaces around its # so that a search for the plain spelling would miss it.
const Planted cases[] = {
    {"PlatformIncludingTheEditor", "src/platform/p.cpp", "#include \"editor/editor.h\"",
     "platform includes editor/editor.h"},
    {"PlatformIncludingTheElementsByAngles", "src/platform/p.h", "#include <digital/gate.h>",
     "platform includes digital/gate.h"},
    {"PlatformIncludingTheTool", "src/platform/p.cpp", "#include \"tool/ports.h\"", "platform includes tool/ports.h"},
    {"PlatformIncludingTheApp", "src/platform/p.cpp", "#include \"app/x.h\"", "platform includes app/x.h"},
    {"PlatformIncludingABackEnd", "src/platform/p.cpp", "#include \"platform/sdl/sdl_backend.h\"",
     "a header of the sdl back end"},
    {"BackEndIncludingTheEditor", "src/platform/sdl/s.cpp", "#include \"editor/shell.h\"",
     "platform/sdl includes editor/shell.h"},
    {"DialogsIncludingTheMouse", "src/dia/d.cpp", "#include \"mouse/mouse.h\"", "dia includes mouse/mouse.h"},
    {"ElementsIncludingTheDialogs", "src/digital/g.cpp", "#include \"dia/dia.h\"", "digital includes dia/dia.h"},
    {"MouseIncludingTheEditor", "src/mouse/m.cpp", "  #  include \"editor/editor.h\"",
     "mouse includes editor/editor.h"},
    {"EditorIncludingTheTool", "src/editor/m.cpp", "#include \"tool/ports.h\"", "editor includes tool/ports.h"},
    {"EditorIncludingABackEnd", "src/editor/m.cpp", "#include \"platform/headless/png_io.h\"",
     "a header of the headless back end"},
    {"AppIncludingTheTool", "src/app/a.cpp", "#include \"tool/commands.h\"", "app includes tool/commands.h"},
    {"SdlOutsideItsBackEnd", "src/app/a.cpp", "#include <SDL.h>", "only src/platform/sdl/ includes SDL"},
    {"Sdl2PathOutsideItsBackEnd", "src/platform/headless/h.cpp", "#include <SDL2/SDL.h>",
     "only src/platform/sdl/ includes SDL"},
    {"EmscriptenOutsideItsBackEnd", "src/platform/sdl/s.cpp", "#include <emscripten.h>",
     "only src/platform/web/ includes emscripten"},
    {"EmscriptenFolderOutsideItsBackEnd", "src/editor/m.cpp", "#include <emscripten/html5.h>",
     "only src/platform/web/ includes emscripten"},
    {"SdlInItsBackEnd", "src/platform/sdl/s.cpp", "#include <SDL.h>", nullptr},
    {"EmscriptenInItsBackEnd", "src/platform/web/w.cpp", "#include <emscripten/html5.h>", nullptr},
    {"DialogsUsingTheKeyboard", "src/dia/d.cpp", "#include \"platform/keyboard.h\"", nullptr},
    {"EditorUsingTheDialogs", "src/editor/m.cpp", "#include \"dia/dia.h\"", nullptr},
    {"AnalysisIncludingTheEditor", "src/analysis/a.cpp", "#include \"editor/editor.h\"",
     "analysis includes editor/editor.h"},
    {"AnalysisIncludingTheTool", "src/analysis/a.cpp", "#include \"tool/args.h\"", "analysis includes tool/args.h"},
    {"AnalysisIncludingABackEnd", "src/analysis/a.h", "#include \"platform/headless/png_io.h\"",
     "a header of the headless back end"},
    {"AnalysisPrinting", "src/analysis/a.cpp", "#include <cstdio>", "analysis returns values"},
    {"AnalysisStreaming", "src/analysis/a.cpp", "#include <iostream>", "analysis returns values"},
    {"AnalysisWritingToStandardOutput", "src/analysis/a.cpp", "bool w() { return std::fwrite(\"x\", 1, 1, stdout); }",
     "prints or exits"},
    {"AnalysisEndingTheProgram", "src/analysis/a.cpp", "void stop() { std::exit(2); }", "prints or exits"},
    {"AnalysisUsingTheCircuit", "src/analysis/a.cpp", "#include \"circuit/circuit.h\"", nullptr},
    {"FilesIncludingTheEditor", "src/files/f.cpp", "#include \"editor/editor.h\"", "files includes editor/editor.h"},
    {"SafetyNetIncludingTheEditor", "src/safety/s.cpp", "#include \"editor/editor.h\"",
     "safety includes editor/editor.h"},
    {"SafetyNetUsingTheCircuitText", "src/safety/s.cpp", "#include \"circuit/circuit_text.h\"", nullptr},
    {"CircuitIncludingTheSafetyNet", "src/circuit/c.cpp", "#include \"safety/recovery.h\"",
     "circuit includes safety/recovery.h"},
    {"EditorPrinting", "src/editor/m.cpp", "#include <cstdio>", nullptr},
    {"ToolUsingTheHeadlessBackEnd", "src/tool/t.cpp", "#include \"platform/headless/headless_backend.h\"", nullptr},
    {"AppUsingTheWindowBackEnd", "src/app/a.cpp", "#include \"platform/sdl/sdl_backend.h\"", nullptr},
    {"AStandardHeader", "src/platform/p.cpp", "#include <vector>", nullptr},
};

// The rows register under Planted/LayeringCheck, so the plain TESTs below can use the same suite
// name with the default fixture.
class LayeringCheck : public ::testing::TestWithParam<Planted> {};

TEST_P(LayeringCheck, NamesTheFileAndLineOfAnIncludeAgainstTheLayering) {
    const Planted& c = GetParam();
    TempDir dir;
    plant(dir.file("tree"), c);
    const CheckRun r = runCheck(dir.file("tree"));
    // For an allowed include the exit status decides; the output is there to explain a failure.
    if (!c.complaint) {
        EXPECT_EQ(r.status, 0) << r.output;
        return;
    }
    // Exactly 1, not just any failure: a script the shell cannot find gives 127 and an abnormal
    // end gives -1, and neither counts as a complaint.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(std::string(c.file) + ":2: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.complaint), std::string::npos) << r.output;
}

// The row's name replaces the running number in the test's name, so one case can be picked with a
// filter such as *SdlInItsBackEnd.
INSTANTIATE_TEST_SUITE_P(Planted, LayeringCheck, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayeringCheck, AFolderWithoutARuleIsAnError) {
    TempDir dir;
    // The standard header passes in src/platform, so what fails here is the folder itself.
    plant(dir.file("tree"), {"", "src/extra/e.h", "#include <vector>", nullptr});
    const CheckRun r = runCheck(dir.file("tree"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("src/extra has no layering rule"), std::string::npos) << r.output;
}

TEST(LayeringCheck, CountsEveryBadIncludeOfATree) {
    TempDir dir;
    const std::string tree = dir.file("tree");
    // Two files break a rule in different folders and a third keeps to them, so a check that
    // stopped at the first bad file would fail this test.
    plant(tree, {"", "src/dia/d.cpp", "#include \"mouse/mouse.h\"", nullptr});
    plant(tree, {"", "src/editor/m.cpp", "#include \"tool/ports.h\"", nullptr});
    plant(tree, {"", "src/editor/ok.cpp", "#include \"digital/gate.h\"", nullptr});
    const CheckRun r = runCheck(tree);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("src/dia/d.cpp:2: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("src/editor/m.cpp:2: "), std::string::npos) << r.output;
    // A file within the rules must not be mentioned at all.
    EXPECT_EQ(r.output.find("ok.cpp"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("2 include(s)"), std::string::npos) << r.output;
}

// A .cpp and its .h are one unit: two units whose sources include each
// other's headers form a circle although no header includes another.
TEST(LayeringCheck, NamesACircleOfUnitsInsideAFolder) {
    TempDir dir;
    const std::string tree = dir.file("tree");
    plant(tree, {"", "src/editor/a.cpp", "#include \"editor/b.h\"", nullptr});
    plant(tree, {"", "src/editor/a.h", "#include <string>", nullptr});
    plant(tree, {"", "src/editor/b.cpp", "#include \"editor/a.h\"", nullptr});
    plant(tree, {"", "src/editor/b.h", "#include <string>", nullptr});
    plant(tree, {"", "src/editor/c.cpp", "#include \"editor/a.h\"", nullptr});
    CheckRun r = runCheck(tree);
    // The a unit reaches b through a.cpp and b reaches a through b.cpp. The c unit includes a, but
    // nothing includes c, so it hangs on the circle without being part of it.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("a circle of includes"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("src/editor/a"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("src/editor/b"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("src/editor/c"), std::string::npos) << "c is outside the circle: " << r.output;
    // Without b's include of a the same tree is a plain chain.
    plant(tree, {"", "src/editor/b.cpp", "#include <vector>", nullptr});
    // Planting b.cpp again replaced its text, which leaves c to a to b. Status 0 also shows that
    // the other includes were not what failed the first run.
    r = runCheck(tree);
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
