// table and eval, run as the built program on small circuit files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "support/session.h"
#include "tool/circuits.h"

namespace {

using Outputs = std::function<std::string(const std::vector<int>&)>;

// The table a circuit should give, from the function its LEDs compute.
std::string expectedTable(int inputs, int outputs, const Outputs& f, char sep = ' ') {
    // The header and every row are built with the same `add`, so a change in spacing or separator
    // moves both together.
    std::string header;
    // The separator goes in only when the line already holds something, so neither the header nor
    // a row starts with one, and none is left at the end.
    auto add = [&](std::string& line, const std::string& item) {
        if (!line.empty()) line += sep;
        line += item;
    };
    for (int i = 1; i <= inputs; ++i) add(header, "S" + std::to_string(i));
    if (sep == ' ') add(header, "|");
    for (int j = 1; j <= outputs; ++j) add(header, "L" + std::to_string(j));
    std::string text = header + "\n";
    // One row for each combination of the inputs, 2 to the power of `inputs`: 9 inputs give 512
    // rows.
    for (int row = 0; row < (1 << inputs); ++row) {
        std::vector<int> bits;
        std::string line;
        // S1 is the highest bit of the row number, so it changes slowest. With 2 inputs, row 2
        // gives the bits {1, 0}: S1 on, S2 off. The functions passed as `f` count on this order.
        for (int i = inputs - 1; i >= 0; --i) bits.push_back(row >> i & 1);
        for (int b : bits) add(line, std::to_string(b));
        if (sep == ' ') add(line, "|");
        // `f` returns one character for each LED, L1 first, and each becomes a column of its own.
        // That lets a ~ stand where a digit would. The length of its result has to equal
        // `outputs`, or the rows would not fit the header.
        for (char c : f(bits)) add(line, std::string(1, c));
        text += line + "\n";
    }
    return text;
}

std::string bit(int v) { return std::to_string(v); }

// One circuit with the function its LEDs should compute. `circuit` is a plain function pointer, so
// a sketch is built only when a test asks for it, and builders that take an argument need a
// wrapper without parameters. `inputs` and `outputs` size the expected table; `f` gets the switch
// values, S1 first.
struct Case {
    const char* name;
    Sketch (*circuit)();
    int inputs, outputs;
    Outputs f;
};

Sketch latchQFirst() { return norLatch(true); }
Sketch adder() { return rippleAdder(4); }

// Carry in, then a0 b0 a1 b1 ...; the sum bits from the lowest, then the
// carry out.
std::string adderOutputs(const std::vector<int>& v) {
    // The switches are the carry in, then pairs of weight 1, 2, 4 and 8. With all nine on, the sum
    // is 1 + 2 * 15 = 31, the largest possible, which just fills the five output digits: "11111".
    int sum = v[0];
    for (int k = 0; k < 4; ++k) sum += (v[1 + 2 * k] + v[2 + 2 * k]) << k;
    std::string s;
    // The lowest bit comes first, so L1 is the sum's unit and L5 the carry out. A sum of 16 reads
    // "00001".
    for (int k = 0; k < 5; ++k) s += bit(sum >> k & 1);
    return s;
}
Sketch latchNotQFirst() { return norLatch(false); }

// Other tests take entries from here by position (0 is the half adder, 1 the decoder), so new
// cases belong at the end.
const Case cases[] = {
    {"half adder", halfAdder, 2, 2, [](const std::vector<int>& v) { return bit(v[0] ^ v[1]) + bit(v[0] & v[1]); }},
    {"decoder", decoder, 2, 4,
     [](const std::vector<int>& v) {
         std::string s;
         // Exactly one LED is lit, the one whose index equals the number S1 S2 with S1 as the high
         // bit. S1=1 S2=0 makes 2, so the result is "0010" and L3 is lit.
         for (int k = 0; k < 4; ++k) s += bit(2 * v[0] + v[1] == k);
         return s;
     }},
    // With both inputs off, the gate asked first reads the other's value
    // from before it was evaluated, 0 after loading, and ends up 0.
    {"latch, Q asked first", latchQFirst, 2, 2,
     [](const std::vector<int>& v) {
         const int set = v[0], reset = v[1];
         // Only this row depends on the order the gates are asked in. In the other three an input
         // that is on forces its gate to 0, and with both on the two LEDs read "00".
         if (!set && !reset) return std::string("01");
         return bit(set && !reset) + bit(reset && !set);
     }},
    {"latch, not Q asked first", latchNotQFirst, 2, 2,
     [](const std::vector<int>& v) {
         // The mirror of the case above: the other gate is asked first and ends up 0, so only the
         // row with both inputs off differs.
         const int set = v[0], reset = v[1];
         if (!set && !reset) return std::string("10");
         return bit(set && !reset) + bit(reset && !set);
     }},
    {"ring of three NOT gates", notRing, 1, 2, [](const std::vector<int>& v) { return "~" + bit(v[0]); }},
    // More than 64 rows, and switches above the lowest six.
    {"4-bit adder", adder, 9, 5, adderOutputs},
};

TEST(Table, RowsFollowTheCircuitsLogicInBinaryOrder) {
    TempDir dir;
    for (const Case& c : cases) {
        c.circuit().save("c.txt");
        // The same text, and an empty standard error, is expected with and without --passes: the
        // option must not change a single value of the table.
        for (bool passes : {false, true}) {
            std::vector<std::string> args = {"table", "c.txt"};
            if (passes) args.push_back("--passes");
            ToolRun r = runTool(args);
            EXPECT_EQ(r.status, 0) << c.name;
            EXPECT_EQ(r.err, "") << c.name;
            EXPECT_EQ(r.out, expectedTable(c.inputs, c.outputs, c.f)) << c.name << (passes ? " --passes" : "");
        }
    }
}

// Seven switches (two blocks of 64 rows) and eleven LEDs, more than are
// written together: LED k shows switch k % 7, but the fourth hangs on a
// ring of NOT gates, so its column is ~ among steady ones.
Sketch elevenLeds() {
    Sketch s;
    std::vector<Point> switches;
    // The switches are placed from the top down, so switch i is numbered S(i+1) and matches v[i]
    // in the expected function. Moving one past another would renumber them.
    for (int i = 0; i < 7; ++i) switches.push_back(s.sw(540, 20 + 40 * i).out);
    Pins n1 = s.gate(kindNot, 200, 450), n2 = s.gate(kindNot, 300, 450), n3 = s.gate(kindNot, 400, 450);
    // The ring runs n3 to n2 to n1, and the next three wires lead n1's output below the gates back
    // to n3. Three inversions in a loop have no steady value, which is what makes the column a ~.
    s.wire(n3.out, n2.in[0]);
    s.wire(n2.out, n1.in[0]);
    s.wire(n1.out, Point{190, 500});
    s.wire(Point{190, 500}, Point{415, 500});
    s.wire(Point{415, 500}, n3.in[0]);
    for (int k = 0; k < 11; ++k) {
        const Pins led = s.led(100, 10 + 35 * k);
        // The index wraps after seven, so L8 shows S1 again and L11 shows S4. L4, whose turn S4
        // would have been, takes the ring instead, so each switch still reaches some LED.
        s.wire(k == 3 ? n1.out : switches[std::size_t(k % 7)], led.in[0]);
    }
    return s;
}

TEST(Table, ColumnsBeyondEightAndASwingingOneAmongSteadyOnes) {
    TempDir dir;
    elevenLeds().save("c.txt");
    const Outputs f = [](const std::vector<int>& v) {
        std::string s;
        // This must follow the wiring in elevenLeds: the same exception at k = 3 and the same k %
        // 7. The result has eleven characters for each of the 128 rows.
        for (int k = 0; k < 11; ++k) s += k == 3 ? '~' : char('0' + v[std::size_t(k % 7)]);
        return s;
    };
    EXPECT_EQ(runTool({"table", "c.txt"}).out, expectedTable(7, 11, f));
    EXPECT_EQ(runTool({"table", "c.txt", "--csv"}).out, expectedTable(7, 11, f, ','));
}

TEST(Table, CsvUsesCommasAndNoBar) {
    TempDir dir;
    decoder().save("d.txt");
    // The option stands before the file here and after it in the test above; both orders have to
    // work.
    ToolRun r = runTool({"table", "--csv", "d.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expectedTable(2, 4, cases[1].f, ','));
    adder().save("a.txt");
    EXPECT_EQ(runTool({"table", "--csv", "a.txt"}).out, expectedTable(9, 5, adderOutputs, ','));
}

TEST(Table, FilesAreAppendedInOrderAsOpenDoes) {
    TempDir dir;
    // The half adder's switches come from a file of their own; loaded
    // first, they keep their place and the gates in the second file
    // connect to them.
    std::string whole = halfAdder().text();
    // The cut falls just after the second line break, so the first part holds the two lines of the
    // switches and the second all the rest. The search starts one past the first break, or it
    // would find the same one again.
    std::size_t cut = whole.find('\n', whole.find('\n') + 1) + 1;
    writeFile("switches.txt", whole.substr(0, cut));
    writeFile("gates.txt", whole.substr(cut));
    // The order matters: the switch file is named first, so the two parts together give the same
    // records in the same order as the whole sketch.
    ToolRun split = runTool({"table", "switches.txt", "gates.txt"});
    EXPECT_EQ(split.status, 0);
    EXPECT_EQ(split.out, expectedTable(2, 2, cases[0].f));
}

TEST(Table, PortsAreNumberedTopToBottomThenLeftToRight) {
    TempDir dir;
    // Each switch lights the LED on its own output pin; made in an order
    // unlike their places.
    const int places[][2] = {{300, 200}, {200, 100}, {400, 150}, {300, 100}};
    Sketch s;
    for (auto& p : places) {
        Point out = s.sw(p[0], p[1]).out;
        // The LED sits on the switch's output pin itself, so the two are connected without a wire.
        s.led(out.x, out.y);
    }
    s.save("p.txt");
    // Screen order: (200,100) (300,100) (400,150) (300,200), for the
    // switches and for the LEDs alike, so S(k) lights L(k).
    for (const char* set : {"1000", "0100", "0010", "0001"}) {
        ToolRun r = runTool({"eval", "p.txt", "--set", set});
        EXPECT_EQ(r.status, 0);
        // eval prints a header and one row; what follows the first line break is the row.
        std::string row = r.out.substr(r.out.find('\n') + 1);
        std::string expected;
        // Puts a space between the digits, as the row has them: "0100" becomes "0 1 0 0".
        for (const char* c = set; *c; ++c) expected += std::string(expected.empty() ? "" : " ") + *c;
        // Adding 2 skips the bar and the space behind it. The row's own line break stays, so one
        // is added to the expected text too.
        EXPECT_EQ(row.substr(row.find('|') + 2), expected + "\n") << set;
    }
}

TEST(Eval, GivesTheTablesRowWithItsHeader) {
    TempDir dir;
    decoder().save("d.txt");
    std::string table = runTool({"table", "d.txt"}).out;
    std::vector<std::string> lines;
    // Each piece keeps its line break, so a header and a row can be joined and compared with
    // eval's output as they stand. The loop ends when no further break is found.
    for (std::size_t at = 0, end; (end = table.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(table.substr(at, end - at + 1));
    const char* sets[] = {"00", "01", "10", "11"};
    for (int row = 0; row < 4; ++row) {
        ToolRun r = runTool({"eval", "d.txt", "--set", sets[row]});
        EXPECT_EQ(r.status, 0);
        // lines[0] is the header, so row n of the table is lines[1 + n]. `sets` lists the values
        // in binary order for the same reason: "10" is row 2, lines[3].
        EXPECT_EQ(r.out, lines[0] + lines[1 + row]) << sets[row];
    }
    // Here the value is joined to the option by =, where the loop passes it as an argument of its
    // own.
    ToolRun csv = runTool({"eval", "d.txt", "--set=10", "--csv"});
    EXPECT_EQ(csv.out, "S1,S2,L1,L2,L3,L4\n1,0,0,0,1,0\n");
}

TEST(Eval, RingShowsOscillationBesideSteadyLeds) {
    TempDir dir;
    notRing().save("r.txt");
    EXPECT_EQ(runTool({"eval", "r.txt", "--set", "1"}).out, "S1 | L1 L2\n1 | ~ 1\n");
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* mentions;  // in standard error
};

TEST(TableAndEval, RefuseWhatTheyCannotDo) {
    TempDir dir;
    halfAdder().save("h.txt");
    Sketch many;
    // Twenty-one switches are one more than the 20 a table accepts.
    for (int i = 0; i < 21; ++i) many.sw(540, 10 + 20 * i);
    many.save("many.txt");
    std::filesystem::create_directory("folder");
    writeFile("empty.txt", "");
    writeFile("prose.txt", "A full adder, drawn on paper.\n");
    // These vectors are well formed but name ports the prose file cannot supply. The complaint
    // expected is still the one about the circuit, with status 1, not one about the vectors with
    // status 2.
    writeFile("v.txt", "S1 | L1\n0 | 0\n");
    // Status 1 is for a file that cannot be opened or holds no circuit, status 2 for a wrong
    // command line or a circuit with too many switches.
    const Refusal refusals[] = {
        // a device is no circuit file, not even an empty one
        {"a device: /dev/null", {"table", "/dev/null"}, 1, "/dev/null: cannot be opened (not a regular file)"},
        {"no circuit: empty", {"eval", "empty.txt", "--set", ""}, 1, "the circuit has no switches and no LEDs"},
        {"no circuit: prose",
         {"test", "prose.txt", "--vectors", "v.txt"},
         1,
         "the circuit has no switches and no LEDs"},
        {"eval, --set twice", {"eval", "h.txt", "--set", "00", "--set=11"}, 2, "--set is given twice"},
        {"a folder", {"table", "h.txt", "folder"}, 1, "folder: cannot be opened"},
        {"missing file", {"table", "h.txt", "nothere.txt"}, 1, "nothere.txt"},
        {"eval, missing file", {"eval", "nothere.txt", "--set", "00"}, 1, "nothere.txt"},
        {"21 switches", {"table", "many.txt"}, 2, "21 switches"},
        {"no file", {"table"}, 2, "FILE"},
        {"unknown option", {"table", "h.txt", "--wide"}, 2, "--wide"},
        {"eval without --set", {"eval", "h.txt"}, 2, "--set"},
        {"eval, --set too short", {"eval", "h.txt", "--set", "1"}, 2, "1 digit for 2 switches"},
        {"eval, --set not binary", {"eval", "h.txt", "--set", "12"}, 2, "only 0 and 1"},
        {"eval, --set without value", {"eval", "h.txt", "--set"}, 2, "needs a value"},
    };
    for (const Refusal& f : refusals) {
        ToolRun r = runTool(f.args);
        EXPECT_EQ(r.status, f.status) << f.name;
        EXPECT_NE(r.err.find(f.mentions), std::string::npos) << f.name << ": " << r.err;
        // Nothing may reach standard output when the command is refused, so a script never takes
        // part of a table for an answer.
        EXPECT_EQ(r.out, "") << f.name;
    }
}

TEST(TableAndEval, WarnAboutWhatTheLoaderPassedOverAndUseTheRest) {
    TempDir dir;
    // A record of unknown kind on line 3 between the switch and the LED,
    // and a cut-short record at the end.
    writeFile("w.txt", "6 200 100 0\n\n99 1 2 3\n5 185 100 1\n0 10\n");
    ToolRun r = runTool({"table", "w.txt"});
    // Records passed over are only warned about: the status stays 0 and the table is complete for
    // what was read.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "S1 | L1\n0 | 0\n1 | 1\n");
    EXPECT_NE(r.err.find("logicpad-tool: w.txt: line 3: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("logicpad-tool: w.txt: line 5: "), std::string::npos) << r.err;
}

TEST(Tool, EverySubcommandExplainsItselfOnStandardOutput) {
    TempDir dir;
    ToolRun top = runTool({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_EQ(runTool({"help"}).out, top.out);
    EXPECT_EQ(runTool({"help", "help"}).out, top.out) << "help explains itself";
    for (const char* command : {"table", "eval", "test", "render", "verilog", "grade"}) {
        EXPECT_NE(top.out.find(command), std::string::npos) << command;
        ToolRun r = runTool({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        // Position 0 is demanded, so the usage line must open the help text and not merely occur
        // in it.
        EXPECT_EQ(r.out.find(std::string("usage: logicpad-tool ") + command), 0u) << command;
        EXPECT_EQ(r.err, "") << command;
        ToolRun asked = runTool({"help", command});
        EXPECT_EQ(asked.status, 0) << command;
        EXPECT_EQ(asked.out, r.out) << command;
    }
    // A subject that is no command, and one subject too many. Both are errors of use: status 2,
    // the usage on standard error and nothing on standard output.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"help", "paint"}, {"help", "table", "eval"}}) {
        ToolRun r = runTool(wrong);
        EXPECT_EQ(r.status, 2) << wrong.back();
        EXPECT_EQ(r.out, "") << wrong.back();
        EXPECT_NE(r.err.find("usage: logicpad-tool COMMAND"), std::string::npos) << r.err;
    }
}

TEST(TableAndEval, NumbersOutOfTheSixteenBitRangeAreNamed) {
    TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"6 99999 100 0\n", "line 3: 99999 is out of range"},
        {"6 1 -32769 0\n", "line 3: -32769 is out of range"},
        {"6 1 123456789012345678901234567890 0\n", "line 3: 12345678901234567890... is out of range"},
        {"7 0 0 1\n1 2\n3 40000\n", "line 5: 40000 is out of range"},
    };
    for (const auto& [rest, mentions] : cases) {
        writeFile("n.txt", std::string("6 200 100 0\n5 185 100 1\n") + rest);
        ToolRun r = runTool({"table", "n.txt"});
        EXPECT_EQ(r.status, 0) << rest;
        // The record with the bad number is dropped whole, so the table is that of the switch and
        // LED before it.
        EXPECT_EQ(r.out, "S1 | L1\n0 | 0\n1 | 1\n") << rest;
        EXPECT_NE(r.err.find(std::string("n.txt: ") + mentions), std::string::npos) << r.err;
    }
}

// A help or version that cannot be written is a failure, said on standard
// error: a script must not take a full disk's silence for an answer.
TEST(Tool, AHelpOrVersionThatCannotBeWrittenFails) {
    TempDir dir;
    const std::vector<std::string> asks[] = {{"--help"},          {"--version"},       {"help"},
                                             {"help", "help"},    {"help", "table"},   {"table", "--help"},
                                             {"grade", "--help"}, {"check", "--help"}, {"replay", "--help"}};
    for (const std::vector<std::string>& ask : asks) {
        std::string command = std::string("'") + LOGICPAD_TOOL + "'";
        for (const std::string& a : ask) command += " " + a;
        // On Linux every write to /dev/full fails as on a full disk. A shell is needed for the
        // redirections, and standard error goes to a file so that the message can be read back.
        const int raw = std::system((command + " > /dev/full 2> err").c_str());
        // The exit status has a meaning only if the process ended by itself, so this is asserted
        // before WEXITSTATUS is used.
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1) << command;
        EXPECT_NE(readFile("err").find("standard output could not be written"), std::string::npos)
            << command << ": " << readFile("err");
    }
}

TEST(Tool, VersionIsTheOneTheBuildDeclares) {
    TempDir dir;
    for (const char* option : {"--version", "-V"}) {
        ToolRun r = runTool({option});
        EXPECT_EQ(r.status, 0) << option;
        // The whole output is compared, so nothing may follow the version but one line break.
        EXPECT_EQ(r.out, std::string("logicpad-tool ") + LOGICPAD_VERSION + "\n") << option;
        EXPECT_EQ(r.err, "") << option;
    }
}

}  // namespace
