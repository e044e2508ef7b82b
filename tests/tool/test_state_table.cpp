// table of a circuit with flip-flops: its state-transition table, checked
// against tables worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "support/session.h"
#include "tool/circuits.h"

namespace {

// EN (S1) and a clock CLK; two T flip-flops, bit 0 placed first (FF1),
// bit 1's T the AND of EN and bit 0; LEDs B1 and B0 on their Q's.
Sketch twoBitCounter() {
    Sketch s;
    const Point en = s.sw(540, 100).out, clk = s.clock(540, 300, 0).out;
    const Pins bit0 = s.flipFlop(kindTFlipFlop, 400, 200), bit1 = s.flipFlop(kindTFlipFlop, 250, 200);
    const Pins both = s.gate(kindAnd, 330, 120);
    s.wire(en, bit0.in[0]);
    s.wire(clk, bit0.in[1]);
    s.wire(clk, bit1.in[1]);
    s.wire(en, both.in[0]);
    s.wire(bit0.out, both.in[1]);
    s.wire(both.out, bit1.in[0]);
    s.led(bit1.out.x, bit1.out.y);
    s.led(bit0.out.x, bit0.out.y);
    s.name(1, "EN");
    s.name(2, "CLK");
    s.name(12, "B1");
    s.name(13, "B0");
    return s;
}

// A Moore machine that says two 1s came in a row: X into a D flip-flop,
// its Q into a second, Z the AND of both Q's.
Sketch twoOnes() {
    Sketch s;
    const Point x = s.sw(540, 100).out, clk = s.clock(540, 300, 5).out;
    const Pins first = s.flipFlop(kindDFlipFlop, 400, 200), second = s.flipFlop(kindDFlipFlop, 250, 200);
    const Pins z = s.gate(kindAnd, 150, 120);
    s.wire(x, first.in[0]);
    s.wire(clk, first.in[1]);
    s.wire(clk, second.in[1]);
    s.wire(first.out, second.in[0]);
    s.wire(first.out, z.in[0]);
    s.wire(second.out, z.in[1]);
    s.led(z.out.x, z.out.y);
    s.name(1, "X");
    s.name(12, "Z");
    return s;
}

// A JK flip-flop on switches J and K (J above, so S1) and a clock.
Sketch jk() {
    Sketch s;
    const Point j = s.sw(540, 100).out, k = s.sw(540, 200).out, clk = s.clock(540, 300, 0).out;
    const Pins f = s.flipFlop(kindJkFlipFlop, 300, 200);
    s.wire(j, f.in[0]);
    s.wire(clk, f.in[1]);
    s.wire(k, f.in[2]);
    s.led(f.out.x, f.out.y);
    s.name(1, "J");
    s.name(2, "K");
    return s;
}

TEST(StateTable, EqualsTheTablesWorkedOutByHand) {
    TempDir dir;
    struct Case {
        Sketch sketch;
        const char* table;
    } cases[] = {
        {twoBitCounter(),
         "EN FF1 FF2 | FF1+ FF2+ B1 B0\n"
         "0 0 0 | 0 0 0 0\n"
         "0 0 1 | 0 1 1 0\n"
         "0 1 0 | 1 0 0 1\n"
         "0 1 1 | 1 1 1 1\n"
         "1 0 0 | 1 0 0 1\n"
         "1 0 1 | 1 1 1 1\n"
         "1 1 0 | 0 1 1 0\n"
         "1 1 1 | 0 0 0 0\n"},
        {twoOnes(),
         "X FF1 FF2 | FF1+ FF2+ Z\n"
         "0 0 0 | 0 0 0\n"
         "0 0 1 | 0 0 0\n"
         "0 1 0 | 0 1 0\n"
         "0 1 1 | 0 1 0\n"
         "1 0 0 | 1 0 0\n"
         "1 0 1 | 1 0 0\n"
         "1 1 0 | 1 1 1\n"
         "1 1 1 | 1 1 1\n"},
        {jk(),
         "J K FF1 | FF1+ L1\n"
         "0 0 0 | 0 0\n"
         "0 0 1 | 1 1\n"
         "0 1 0 | 0 0\n"
         "0 1 1 | 0 0\n"
         "1 0 0 | 1 1\n"
         "1 0 1 | 1 1\n"
         "1 1 0 | 1 1\n"
         "1 1 1 | 0 0\n"},
    };
    for (const Case& c : cases) {
        c.sketch.save("c");
        const ToolRun r = runTool({"table", "c"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.table);
    }
    twoOnes().save("c");
    const std::string csvStart = "X,FF1,FF2,FF1+,FF2+,Z\n0,0,0,0,0,0\n0,0,1,0,0,0\n";
    EXPECT_EQ(runTool({"table", "c", "--csv"}).out.substr(0, csvStart.size()), csvStart);
}

// Twenty-one switches and flip-flops are one column too many.
TEST(StateTable, IsRefusedPastTwentyColumns) {
    TempDir dir;
    Sketch s;
    const Point clk = s.clock(540, 450, 0).out;
    for (int i = 0; i < 21; ++i) s.wire(clk, s.flipFlop(kindDFlipFlop, 100 + 20 * (i % 20), 40 + 200 * (i / 20)).in[1]);
    s.save("wide");
    const ToolRun r = runTool({"table", "wide"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the circuit has 21 switches and flip-flops (clocks aside); a state table takes at most 20"),
              std::string::npos)
        << r.err;
}

}  // namespace
