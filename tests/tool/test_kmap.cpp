// kmap, run as the built program on textbook examples, compared as text.
#include <gtest/gtest.h>

#include "support/session.h"
#include "tool/circuits.h"

namespace {

// Fixture for the tests below. GoogleTest builds a new one for each TEST_F, so no test shares its
// TempDir with another.
class Kmap : public ::testing::Test {
protected:
    // A member rather than a local in each test: it is constructed before the test body runs and
    // destroyed after it.
    TempDir dir;
};

// The vector file of a function given by its minterms and don't-cares.
std::string vectorsOf(const std::string& header, int inputs, const std::vector<int>& ones,
                      const std::vector<int>& dontCares = {}) {
    // The header is copied as given, so inputs has to equal the number of names before its bar;
    // nothing here checks that.
    std::string text = header + "\n";
    for (int r = 0; r < (1 << inputs); ++r) {
        // Highest bit first, so the leftmost name in the header is the most significant and the
        // row number is the minterm number in the expected m and M lists. With 4 inputs, r = 11
        // gives 1011: A=1, B=0, C=1, D=1.
        for (int b = inputs - 1; b >= 0; --b) text += char('0' + (r >> b & 1));
        const bool one = std::find(ones.begin(), ones.end(), r) != ones.end();
        const bool open = std::find(dontCares.begin(), dontCares.end(), r) != dontCares.end();
        // A row listed in both vectors comes out as x, since open is asked first. Row 11 of the
        // first textbook map becomes "1011 | x".
        text += std::string(" | ") + (open ? 'x' : one ? '1' : '0') + "\n";
    }
    return text;
}

TEST_F(Kmap, TextbookMapsAsText) {
    struct Case {
        std::string vectors;
        // The whole standard output, column spacing included. In the first case don't-care 11 is
        // the x in row 10, and B + D' takes it as D11 to make a group of four 0s, while the groups
        // of 1s leave it out.
        const char* expected;
    } cases[] = {
        // The four corners and the middle square, one don't-care.
        {vectorsOf("A B C D | F", 4, {0, 2, 5, 7, 8, 10, 13, 15}, {11}),
         "F(A, B, C, D)\n"
         "        CD\n"
         "  AB    00  01  11  10\n"
         "    00   1   0   0   1\n"
         "    01   0   1   1   0\n"
         "    11   0   1   1   0\n"
         "    10   1   0   x   1\n"
         "groups of 1s: F = B'D' + BD\n"
         "  B'D'  m0, m2, m8, m10\n"
         "  BD    m5, m7, m13, m15\n"
         "groups of 0s: F = (B + D')(B' + D)\n"
         "  B + D'  M1, M3, M9, D11\n"
         "  B' + D  M4, M6, M12, M14\n"},
        // The majority of three, its three pairs overlapping.
        {vectorsOf("x y z | M", 3, {3, 5, 6, 7}),
         "M(x, y, z)\n"
         "       yz\n"
         "  x    00  01  11  10\n"
         "    0   0   0   1   0\n"
         "    1   0   1   1   1\n"
         "groups of 1s: M = yz + xz + xy\n"
         "  yz  m3, m7\n"
         "  xz  m5, m7\n"
         "  xy  m6, m7\n"
         "groups of 0s: M = (x + y)(x + z)(y + z)\n"
         "  x + y  M0, M1\n"
         "  x + z  M0, M2\n"
         "  y + z  M0, M4\n"},
        // Five inputs: two maps, A = 0 and A = 1; B'D' spans both.
        {vectorsOf("A B C D E | F", 5, {0, 1, 4, 5, 10, 14, 16, 17, 20, 21, 23, 26, 29, 30, 31}),
         "F(A, B, C, D, E)\n"
         "  A = 0                   A = 1\n"
         "        DE                      DE\n"
         "  BC    00  01  11  10    BC    00  01  11  10\n"
         "    00   1   1   0   0      00   1   1   0   0\n"
         "    01   1   1   0   0      01   1   1   1   0\n"
         "    11   0   0   0   1      11   0   1   1   1\n"
         "    10   0   0   0   1      10   0   0   0   1\n"
         "groups of 1s: F = B'D' + BDE' + ACE\n"
         "  B'D'  m0, m1, m4, m5, m16, m17, m20, m21\n"
         "  BDE'  m10, m14, m26, m30\n"
         "  ACE   m21, m23, m29, m31\n"
         "groups of 0s: F = (B + D' + E)(A + D' + E')(C + D' + E')(B' + D + E)(A + B' + E')(B' + C + E')\n"
         "  B + D' + E   M2, M6, M18, M22\n"
         "  A + D' + E'  M3, M7, M11, M15\n"
         "  C + D' + E'  M3, M11, M19, M27\n"
         "  B' + D + E   M8, M12, M24, M28\n"
         "  A + B' + E'  M9, M11, M13, M15\n"
         "  B' + C + E'  M9, M11, M25, M27\n"},
    };
    // Each round overwrites f.vec. The checks are EXPECT, so one differing map doesn't keep the
    // later ones from being compared.
    for (const Case& c : cases) {
        writeFile("f.vec", c.vectors);
        const ToolRun r = runTool({"kmap", "--vectors", "f.vec"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.expected);
    }
}

// The four minterms tell Gray code from counting order: 50 is 110010 and 63 is 111111, so both
// belong under AB = 11, which comes third here but would be fourth in counting order. 1 falls
// under AB = 00, 16 under AB = 01, and AB = 10 stays all 0. Only the text before "groups" is
// compared.
TEST_F(Kmap, SixInputsAreFourMapsInGrayCodeOrder) {
    writeFile("f.vec", vectorsOf("A B C D E F | P", 6, {1, 16, 50, 63}));
    const ToolRun r = runTool({"kmap", "--vectors", "f.vec"});
    EXPECT_EQ(r.status, 0) << r.err;
    // m50 is A=1 B=1 C=0 D=0 E=1 F=0: the third map, first row, last column.
    EXPECT_EQ(r.out.substr(0, r.out.find("groups")),
              "P(A, B, C, D, E, F)\n"
              "  AB = 00                 AB = 01                 AB = 11                 AB = 10\n"
              "        EF                      EF                      EF                      EF\n"
              "  CD    00  01  11  10    CD    00  01  11  10    CD    00  01  11  10    CD    00  01  11  10\n"
              "    00   0   1   0   0      00   1   0   0   0      00   0   0   0   1      00   0   0   0   0\n"
              "    01   0   0   0   0      01   0   0   0   0      01   0   0   0   0      01   0   0   0   0\n"
              "    11   0   0   0   0      11   0   0   0   0      11   0   0   1   0      11   0   0   0   0\n"
              "    10   0   0   0   0      10   0   0   0   0      10   0   0   0   0      10   0   0   0   0\n");
}

TEST_F(Kmap, TheHalfAdderAndWhatHasNoMap) {
    // Here kmap reads a circuit instead of a vector file, so the names A, B and S in the expected
    // text depend on that example.
    const ToolRun r = runTool({"kmap", std::string(LOGICPAD_SOURCE_DIR) + "/examples/half-adder"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Cut at the first blank line, so only the block for S is compared and the expected text has
    // no final newline. The two 1s of S, at 01 and 10, aren't neighbours, so each is a group of
    // its own.
    EXPECT_EQ(r.out.substr(0, r.out.find("\n\n")),
              "S(A, B)\n"
              "       B\n"
              "  A    0  1\n"
              "    0  0  1\n"
              "    1  1  0\n"
              "groups of 1s: S = A'B + AB'\n"
              "  A'B  m1\n"
              "  AB'  m2\n"
              "groups of 0s: S = (A + B)(A' + B')\n"
              "  A + B    M0\n"
              "  A' + B'  M3");
    // One input over the limit of six, in an otherwise ordinary file of 128 rows, so the size
    // alone is what gets refused.
    writeFile("wide.vec", vectorsOf("a b c d e f g | F", 7, {1}));
    const ToolRun wide = runTool({"kmap", "--vectors", "wide.vec"});
    EXPECT_EQ(wide.status, 1);
    EXPECT_EQ(wide.err, "logicpad-tool kmap: a K-map is drawn for 1 to 6 inputs; this function has 7\n");
    norLatch(true).save("latch.txt");
    // Only the exit status is checked for the latch, not the wording of the message.
    EXPECT_EQ(runTool({"kmap", "latch.txt"}).status, 1);
}

}  // namespace
