// grade, run as the built program on a small class of circuit files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "support/session.h"
#include "tool/circuits.h"
#include "tool/random_circuit.h"

namespace {

const char* halfAdderVectors =
    "S1 S2 | L1 L2\n"
    "0 0 | 0 0\n"
    "0 1 | 1 0\n"
    "1 0 | 1 0\n"
    "1 1 | 0 1\n";

// The last line `test` prints for one file against v.txt.
std::string testSummary(const std::string& file) {
    std::string out = runTool({"test", file, "--vectors", "v.txt"}).out;
    std::size_t start = out.rfind('\n', out.size() - 2);
    return out.substr(start == std::string::npos ? 0 : start + 1);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.push_back(text.substr(at, end - at));
    return out;
}

int run(const std::string& command) {
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class GradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile("v.txt", halfAdderVectors);
        halfAdder().save("good.txt");
        decoder().save("wrong.txt");  // two switches too, but other LEDs
        notRing().save("ring.txt");   // one switch only
        writeFile("skip.txt", halfAdder().text() + "99 1 2 3\n");
        writeFile("empty.txt", "");
        std::filesystem::create_directory("folder");
    }

    TempDir dir;
};

TEST_F(GradeTest, OneLinePerFileInTheOrderGivenThenTheSummary) {
    const std::string skipAt = std::to_string(lines(halfAdder().text()).size() + 1);
    ToolRun r = runTool({"grade", "--vectors", "v.txt", "wrong.txt", "good.txt", "missing.txt", "folder", "skip.txt",
                         "empty.txt", "ring.txt", "good.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> expected = {
        "wrong.txt: " + lines(testSummary("wrong.txt"))[0],
        "good.txt: 4 passed, 0 failed",
        "missing.txt: not graded: cannot be opened (No such file or directory)",
        "folder: not graded: cannot be opened (Is a directory)",
        "skip.txt: not graded: the loader passed over records: line " + skipAt +
            ": skipped a record of unknown kind 99",
        "empty.txt: not graded: the circuit has no switches and no LEDs",
        "ring.txt: not graded: the circuit has no switch S2 (its switches are S1)",
        "good.txt: 4 passed, 0 failed",
        "2 of 8 circuits passed every vector",
        "2 passed, 6 failed",
    };
    EXPECT_EQ(lines(r.out), expected);
    EXPECT_NE(expected[0].find(" failed"), std::string::npos);
    EXPECT_EQ(expected[0].find(" 0 failed"), std::string::npos) << "the decoder should fail some rows";
}

TEST_F(GradeTest, ExitsZeroOnlyWhenEveryCircuitPassesEveryRow) {
    ToolRun all = runTool({"grade", "--vectors", "v.txt", "good.txt", "good.txt"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out,
              "good.txt: 4 passed, 0 failed\ngood.txt: 4 passed, 0 failed\n"
              "2 of 2 circuits passed every vector\n2 passed, 0 failed\n");
    for (const char* other : {"wrong.txt", "missing.txt", "empty.txt"}) {
        ToolRun r = runTool({"grade", "--vectors", "v.txt", "good.txt", other});
        EXPECT_EQ(r.status, 1) << other;
        EXPECT_EQ(lines(r.out).back(), "1 passed, 1 failed") << other;
    }
}

// Every circuit is graded as test checks it alone, and the output does not
// depend on how many files are graded at a time.
TEST_F(GradeTest, AgreesWithTestOnEachFileWhateverTheNumberOfWorkers) {
    writeFile("v.txt", "S1 S2 | L1\n0 0 | 0\n0 1 | 0\n1 0 | 1\n1 x | 1\n");
    std::vector<std::string> args = {"grade", "--vectors", "v.txt"};
    std::string expected;
    int passed = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        const std::string name = "c" + std::to_string(seed) + ".txt";
        if (seed % 8 == 0)
            norLatch(seed % 16 == 0).save(name);  // settled by the evaluation passes
        else
            randomCircuit(seed, 2 + int(seed % 3)).save(name);
        args.push_back(name);
        ToolRun alone = runTool({"test", name, "--vectors", "v.txt"});
        expected += name + ": " + testSummary(name);
        passed += alone.status == 0;
    }
    expected += std::to_string(passed) + " of 24 circuits passed every vector\n" + std::to_string(passed) +
                " passed, " + std::to_string(24 - passed) + " failed\n";
    ASSERT_GT(passed, 0);
    ASSERT_LT(passed, 24);
    for (const char* jobs : {"1", "3", "24"}) {
        std::vector<std::string> withJobs = args;
        withJobs.push_back(std::string("-j") + jobs);
        ToolRun r = runTool(withJobs);
        EXPECT_EQ(r.status, 1) << jobs;
        EXPECT_EQ(r.out, expected) << jobs;
    }
}

struct Mistake {
    std::vector<std::string> args;
    const char* mentions;
};

TEST_F(GradeTest, CommandLineMistakesAndUnreadableVectorsEndWithStatus2) {
    const Mistake mistakes[] = {
        {{"grade", "good.txt"}, "--vectors VEC is required"},
        {{"grade", "--vectors", "v.txt"}, "no circuit FILE"},
        {{"grade", "--vectors", "v.txt", "good.txt", "-j", "0"}, "-j takes a whole number"},
        {{"grade", "--vectors", "v.txt", "good.txt", "-j", "two"}, "-j takes a whole number"},
        {{"grade", "--vectors", "v.txt", "--vectors", "v.txt", "good.txt"}, "--vectors is given twice"},
        {{"grade", "--vectors", "v.txt", "good.txt", "--wide"}, "unknown option --wide"},
        {{"grade", "--vectors", "absent.txt", "good.txt"}, "absent.txt: cannot be read"},
        {{"grade", "--vectors", "good.txt", "good.txt"}, "good.txt: line 1: "},
        {{"grade", "--vectors", "v.txt", "good.txt", "--report", "nofolder/r.json"}, "nofolder/r.json: cannot be"},
        {{"grade", "--vectors", "v.txt", "good.txt", "--junit", "folder"}, "folder: cannot be written"},
        // reports asked for, and then the vectors cannot be had
        {{"grade", "--vectors", "absent.txt", "good.txt", "--report", "made.json", "--junit", "made.xml"},
         "absent.txt: cannot be read"},
        {{"grade", "--vectors", "good.txt", "good.txt", "--report", "kept.json"}, "good.txt: line 1: "},
        // a report over a file grade reads, by any name, or both reports in one file
        {{"grade", "--vectors", "v.txt", "good.txt", "--report", "good.txt", "--junit", "v.txt"},
         "good.txt: the report would overwrite good.txt, which grade reads"},
        {{"grade", "--vectors", "v.txt", "good.txt", "--junit", "v.txt"},
         "v.txt: the report would overwrite v.txt, which grade reads"},
        {{"grade", "--vectors", "v.txt", "good.txt", "--report", "link.txt"},
         "link.txt: the report would overwrite good.txt, which grade reads"},
        {{"grade", "--vectors", "v.txt", "good.txt", "--report", "both", "--junit", "./both"},
         "./both: the report would overwrite both, which grade writes"},
    };
    writeFile("kept.json", "an earlier report\n");
    ASSERT_EQ(::link("good.txt", "link.txt"), 0);
    const std::string good = readFile("good.txt");
    for (const Mistake& m : mistakes) {
        ToolRun r = runTool(m.args);
        EXPECT_EQ(r.status, 2) << m.mentions;
        EXPECT_NE(r.err.find(m.mentions), std::string::npos) << m.mentions << ": " << r.err;
        EXPECT_EQ(r.out, "") << m.mentions;
    }
    EXPECT_FALSE(std::filesystem::exists("made.json")) << "no empty report is left behind";
    EXPECT_FALSE(std::filesystem::exists("made.xml"));
    EXPECT_EQ(readFile("kept.json"), "an earlier report\n");
    EXPECT_EQ(readFile("good.txt"), good);
    EXPECT_EQ(readFile("v.txt"), halfAdderVectors);
    EXPECT_FALSE(std::filesystem::exists("both"));
}

// A name with a line break or a tab in it cannot split or forge a result
// line: it is shown quoted, escaped as in C. The reports carry it as it is.
TEST_F(GradeTest, ControlCharactersInANameNeitherBreakALineNorAreLostInTheReports) {
    const std::string name = "new\ngood.txt: 4 passed, 0 failed\tand\r.txt";
    halfAdder().save(name);
    ToolRun r = runTool({"grade", "--vectors", "v.txt", name, "good.txt", "--junit", "r.xml"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "\"new\\ngood.txt: 4 passed, 0 failed\\tand\\r.txt\": 4 passed, 0 failed\n"
              "good.txt: 4 passed, 0 failed\n2 of 2 circuits passed every vector\n2 passed, 0 failed\n");
    EXPECT_NE(readFile("r.xml").find("name=\"new&#10;good.txt: 4 passed, 0 failed&#9;and&#13;.txt\""),
              std::string::npos)
        << readFile("r.xml");
    EXPECT_EQ(run("xmllint --xpath 'string(//testcase[1]/@name)' r.xml > x.out 2>&1"), 0);
    EXPECT_EQ(readFile("x.out"), name + "\n") << "an XML reader gets the name back whole";
}

TEST_F(GradeTest, JsonReportHasEachCircuitWithItsFailingRows) {
    ToolRun r = runTool({"grade", "--vectors", "v.txt", "good.txt", "wrong.txt", "skip.txt", "--report", "r.json"});
    EXPECT_EQ(r.status, 1);
    // Read back by a real JSON parser; the failing rows printed as test
    // prints them.
    const std::string script =
        "import json\n"
        "d = json.load(open('r.json', encoding='utf-8'))\n"
        "print(d['vectors'], d['summary'])\n"
        "values = lambda ports: ' '.join(k + '=' + v for k, v in ports.items())\n"
        "for c in d['circuits']:\n"
        "    print(c['path'], c['status'], c['passed'], c['failed'], c.get('reason', '-'), len(c['warnings']))\n"
        "    for f in c['failures']:\n"
        "        print('line %d:' % f['line'], values(f['inputs']), 'expected', values(f['expected']),\n"
        "              'found', values(f['got']))\n";
    writeFile("read.py", script);
    ASSERT_EQ(run("python3 read.py > read.out"), 0);
    std::vector<std::string> got = lines(readFile("read.out"));
    std::vector<std::string> failing = lines(runTool({"test", "wrong.txt", "--vectors", "v.txt"}).out);
    failing.pop_back();
    ASSERT_FALSE(failing.empty());
    ASSERT_EQ(got.size(), 4 + failing.size());
    EXPECT_EQ(got[0], "v.txt {'circuits': 3, 'passed': 1, 'failed': 2, 'notGraded': 1}");
    EXPECT_EQ(got[1], "good.txt passed 4 0 - 0");
    EXPECT_EQ(got[2],
              "wrong.txt failed " + std::to_string(4 - failing.size()) + " " + std::to_string(failing.size()) + " - 0");
    EXPECT_EQ(std::vector<std::string>(got.begin() + 3, got.end() - 1), failing);
    EXPECT_EQ(got.back().rfind("skip.txt not graded 0 0 the loader passed over records: line ", 0), 0u) << got.back();
    // Of many failing rows only the first five are listed, the count whole.
    std::string many = halfAdderVectors;
    for (int k = 0; k < 3; ++k) many += std::string(halfAdderVectors).substr(many.find('\n') + 1);
    writeFile("v.txt", many);
    ASSERT_EQ(runTool({"grade", "--vectors", "v.txt", "wrong.txt", "--report", "r.json"}).status, 1);
    writeFile("read.py",
              "import json\nc = json.load(open('r.json'))['circuits'][0]\n"
              "print(c['failed'], [f['line'] for f in c['failures']])\n");
    ASSERT_EQ(run("python3 read.py > read.out"), 0);
    std::vector<std::string> rows;
    for (const std::string& l : lines(runTool({"test", "wrong.txt", "--vectors", "v.txt"}).out))
        if (l.rfind("line ", 0) == 0) rows.push_back(l.substr(5, l.find(':') - 5));
    ASSERT_GT(rows.size(), 5u);
    EXPECT_EQ(readFile("read.out"), std::to_string(rows.size()) + " [" + rows[0] + ", " + rows[1] + ", " + rows[2] +
                                        ", " + rows[3] + ", " + rows[4] + "]\n");
    EXPECT_EQ(got.back().substr(got.back().size() - 2), " 1");
}

TEST_F(GradeTest, JUnitReportIsValidJUnitXmlEvenForAwkwardFileNames) {
    // Names that XML must escape, and a byte that is no UTF-8.
    const std::string awkward[] = {"a&b<c>\"'.txt", std::string("caf\xe9.txt")};
    for (const std::string& name : awkward) halfAdder().save(name);
    ToolRun r = runTool({"grade", "--vectors", "v.txt", "good.txt", "wrong.txt", "missing.txt", awkward[0], awkward[1],
                         "--junit", "r.xml", "--report", "r.json"});
    EXPECT_EQ(r.status, 1);
    const std::string schema = std::string(LOGICPAD_SOURCE_DIR) + "/tests/tool/junit.xsd";
    EXPECT_EQ(run("xmllint --noout --schema '" + schema + "' r.xml 2> lint.err"), 0) << readFile("lint.err");
    const std::pair<const char*, const char*> counts[] = {
        {"count(/testsuites/testsuite/testcase)", "5"},
        {"count(//testcase/failure)", "1"},
        {"count(//testcase/error)", "1"},
        {"string(/testsuites/testsuite/@failures)", "1"},
        {"string(/testsuites/testsuite/@errors)", "1"},
        {"string(//testcase[failure]/@name)", "wrong.txt"},
        {"string(//testcase[error]/error/@message)", "not graded: cannot be opened (No such file or directory)"},
        {"string(//testcase[4]/@name)", "a&b<c>\"'.txt"},
        {"string(//testcase[5]/@name)", "caf\xef\xbf\xbd.txt"},
    };
    for (const auto& [path, want] : counts) {
        EXPECT_EQ(run(std::string("xmllint --xpath '") + path + "' r.xml > x.out 2>&1"), 0) << path;
        EXPECT_EQ(readFile("x.out"), std::string(want) + "\n") << path;
    }
    // The failure lists the rows test prints.
    EXPECT_NE(readFile("r.xml").find(lines(runTool({"test", "wrong.txt", "--vectors", "v.txt"}).out)[0]),
              std::string::npos);
    writeFile("read.py", "import json\nprint(json.load(open('r.json', encoding='utf-8'))['circuits'][4]['path'])\n");
    ASSERT_EQ(run("python3 read.py > read.out"), 0);
    EXPECT_EQ(readFile("read.out"), "caf\xef\xbf\xbd.txt\n");
}

}  // namespace

namespace {

// An AND at (150, 95) whose second input was left open: A drives the first,
// the LED Y is on its output, and B and C drive nothing.
const char* openSecondInput =
    "0 150 95 2\n6 175 90 0\n6 300 300 0\n6 300 350 0\n5 135 95 1\nname 2 A\nname 3 B\nname 4 C\nname 5 Y\n";
const char* andOfAAndB = "A B C | Y\n000 0\n001 0\n010 0\n011 0\n100 0\n101 0\n110 1\n111 1\n";
const char* onlyA = "A B C | Y\n000 0\n001 0\n010 0\n011 0\n100 1\n101 1\n110 1\n111 1\n";

TEST(Grade, ALineWithFailingRowsSaysWhatCheckFindsFirst) {
    TempDir dir;
    writeFile("c", openSecondInput);
    writeFile("v.txt", andOfAAndB);
    const std::string line = "6 passed, 2 failed (check: nothing drives input 2 of the AND at (150, 95))\n";
    EXPECT_EQ(testSummary("c"), line);
    EXPECT_EQ(lines(runTool({"grade", "--vectors", "v.txt", "c"}).out).at(0) + "\n", "c: " + line);
    // The JUnit report has the failure first, then what check found.
    ASSERT_EQ(runTool({"grade", "--vectors", "v.txt", "c", "--junit", "r.xml"}).status, 1);
    const std::string schema = std::string(LOGICPAD_SOURCE_DIR) + "/tests/tool/junit.xsd";
    EXPECT_EQ(run("xmllint --noout --schema '" + schema + "' r.xml 2> lint.err"), 0) << readFile("lint.err");
    const std::string xml = readFile("r.xml");
    EXPECT_LT(xml.find("<failure"), xml.find("<system-out>")) << xml;
    // Rows that all pass need no explaining, whatever check finds.
    writeFile("v.txt", onlyA);
    EXPECT_EQ(testSummary("c"), "8 passed, 0 failed\n");
    EXPECT_EQ(lines(runTool({"grade", "--vectors", "v.txt", "c"}).out).at(0), "c: 8 passed, 0 failed");
}

// The worked example in examples/grading: two correct submissions and a
// wrong one.
TEST(Grade, TheWorkedExampleGradesTwoOfThree) {
    TempDir dir;
    const std::string at = std::string(LOGICPAD_SOURCE_DIR) + "/examples/grading/";
    ToolRun r = runTool({"grade", "--vectors", at + "full-adder.vec", at + "ana", at + "ben", at + "carl"});
    EXPECT_EQ(r.status, 1);
    // Carl left the carry's LED with nothing on its pin, as check says.
    EXPECT_EQ(r.out, at + "ana: 8 passed, 0 failed\n" + at + "ben: 8 passed, 0 failed\n" + at +
                         "carl: 4 passed, 4 failed (check: nothing drives the LED Co at (200, 100))\n"
                         "2 of 3 circuits passed every vector\n2 passed, 1 failed\n");
}

}  // namespace

namespace {

// A process's state letter and parent, from /proc; false when it is gone.
bool procStat(const std::string& pid, char& state, int& ppid) {
    std::string stat = readFile("/proc/" + pid + "/stat");
    // "pid (comm) state ppid ...": the name may hold blanks, so read after its ')'.
    std::size_t close = stat.rfind(')');
    return close != std::string::npos && std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2;
}

// The processes whose parent is `parent`, from /proc.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> out;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (procStat(name, state, ppid) && ppid == parent) out.push_back(pid_t(std::stoi(name)));
    }
    return out;
}

// True while the process exists and has not ended (a zombie nobody reaps
// has ended).
bool isRunning(pid_t pid) {
    char state = 0;
    int ppid = 0;
    return procStat(std::to_string(pid), state, ppid) && state != 'Z';
}

// Waits, up to ten seconds, until `path` holds `lines` lines.
bool waitForLines(const std::string& path, std::size_t count) {
    for (int k = 0; k < 1000; ++k) {
        if (lines(readFile(path)).size() >= count) return true;
        usleep(10000);
    }
    return false;
}

// Starts `logicpad-tool grade ARGS` in the background, its output in
// out.txt and err.txt; its process id, or 0 when it could not be started.
pid_t startGrade(const std::string& args) {
    const std::string command =
        std::string("'") + LOGICPAD_TOOL + "' grade " + args + " > out.txt 2> err.txt & echo $! > pid";
    if (std::system(command.c_str()) != 0 || !waitForLines("pid", 1)) return 0;
    return pid_t(std::stoi(readFile("pid")));
}

// Should a test stop early, the tool is not left grading: it is given ten
// seconds to end, then killed. Its children are not looked up at the end: a
// sanitizer build runs a helper process of its own at exit, and killing that
// one leaves the tool spinning for ever.
struct Reaper {
    pid_t tool;
    ~Reaper() {
        for (int k = 0; k < 1000 && isRunning(tool); ++k) usleep(10000);
        if (isRunning(tool)) kill(tool, SIGKILL);
    }
};

// The half adder with 36 NOT gates each fed back on itself through three
// wires, an LED on each: a circuit that never settles, so that every row
// takes the whole allowance of passes and grading it takes seconds.
Sketch halfAdderThatNeverSettles() {
    Sketch s = halfAdder();
    for (int k = 0; k < 36; ++k) {
        Pins n = s.gate(kindNot, 100 + k % 6 * 60, 260 + k / 6 * 30);
        const Point below{n.out.x, int16_t(n.out.y + 10)}, across{n.in[0].x, int16_t(n.out.y + 10)};
        s.wire(n.out, below);
        s.wire(below, across);
        s.wire(across, n.in[0]);
        s.led(n.out.x, n.out.y);
    }
    return s;
}

// The half adder's vectors, each row 500 times: 2,000 rows, which keep a
// worker on the circuit above for seconds.
std::string manyHalfAdderVectors() {
    std::string rows;
    for (int k = 0; k < 500; ++k) rows += std::string(halfAdderVectors).substr(std::strlen("S1 S2 | L1 L2\n"));
    return std::string("S1 S2 | L1 L2\n") + rows;
}

// A worker that dies takes only its own file with it. The worker is held
// on a circuit that takes long to grade and killed there.
TEST(Grade, AFileWhoseWorkerDiesIsNotGradedAndSaysWhy) {
    TempDir dir;
    writeFile("v.txt", manyHalfAdderVectors());
    halfAdder().save("good.txt");
    halfAdderThatNeverSettles().save("held");
    const pid_t tool = startGrade("-j1 --vectors v.txt good.txt good.txt held");
    ASSERT_GT(tool, 0);
    const Reaper reaper{tool};
    ASSERT_TRUE(waitForLines("out.txt", 2)) << "the good files were not graded";
    const std::vector<pid_t> workers = childrenOf(tool);
    ASSERT_EQ(workers.size(), 1u);
    ASSERT_EQ(kill(workers[0], SIGKILL), 0);
    ASSERT_TRUE(waitForLines("out.txt", 5)) << readFile("out.txt");
    EXPECT_EQ(readFile("out.txt"),
              "good.txt: 2000 passed, 0 failed\ngood.txt: 2000 passed, 0 failed\n"
              "held: not graded: its grading process was killed by signal 9 (Killed)\n"
              "2 of 3 circuits passed every vector\n2 passed, 1 failed\n");
    EXPECT_EQ(readFile("err.txt"), "");
}

// A grade stopped by SIGTERM before it is done leaves the old report as it
// was and makes no new one, and its workers end with it.
TEST(Grade, AnInterruptedGradeLeavesTheReportsAsTheyWereAndNoWorkerBehind) {
    TempDir dir;
    writeFile("v.txt", manyHalfAdderVectors());
    halfAdder().save("good.txt");
    halfAdderThatNeverSettles().save("held");
    writeFile("r.json", "an earlier report\n");
    const pid_t tool = startGrade("-j1 --vectors v.txt good.txt held --report r.json --junit r.xml");
    ASSERT_GT(tool, 0);
    const Reaper reaper{tool};
    ASSERT_TRUE(waitForLines("out.txt", 1)) << "good.txt was not graded";
    const std::vector<pid_t> workers = childrenOf(tool);
    ASSERT_EQ(workers.size(), 1u);
    ASSERT_EQ(kill(tool, SIGTERM), 0);
    for (int k = 0; k < 1000 && (isRunning(tool) || isRunning(workers[0])); ++k) usleep(10000);
    EXPECT_FALSE(isRunning(tool));
    EXPECT_FALSE(isRunning(workers[0])) << "the worker outlived its grade";
    EXPECT_EQ(readFile("r.json"), "an earlier report\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(".")) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"err.txt", "good.txt", "held", "out.txt", "pid", "r.json", "v.txt"}));
}

}  // namespace
