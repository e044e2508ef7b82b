// grade's likely cause: named for swapped, inverted and shifted ports, and
// never unless every row passes with it.
#include <gtest/gtest.h>

#include "support/session.h"
#include "tool/circuits.h"
#include "tool/random_circuit.h"

namespace {

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The cause grade names for c.txt against v.txt, or empty.
std::string causeOf() {
    const std::string line = firstLine(runTool({"grade", "--vectors", "v.txt", "c.txt"}).out);
    // The cause's parentheses, which what check finds may follow in its own.
    const std::size_t at = line.find(" (they all pass ");
    return at == std::string::npos ? "" : line.substr(at + 2, line.find(')', at) - at - 2);
}

class LikelyCause : public ::testing::Test {
protected:
    TempDir dir;
};

struct Slip {
    const char* what;
    Sketch (*circuit)();
    // Either a whole vector file or a header line alone; the test puts halfAdderRows under a lone
    // header.
    const char* vectors;
    // Empty where grade must name no cause.
    const char* cause;
};

Sketch half() { return halfAdder(); }
// L1 = a and not b: only swapping the switches explains the rows of
// b and not a.
Sketch aButNotB() {
    // The half adder gives the same outputs when its switches trade places, so it cannot show a
    // switch swap; this circuit can. Over the rows 00, 01, 10, 11 its LED reads 0 0 1 0, while the
    // vectors of that case want 0 1 0 0. Inverting the LED gives 1 1 0 1, which does not fit
    // either.
    Sketch s;
    Point a = s.sw(300, 100).out, b = s.sw(300, 150).out;
    Pins inv = s.gate(kindNot, 250, 150), both = s.gate(kindAnd, 150, 125);
    s.wire(b, inv.in[0]);
    s.wire(a, both.in[0]);
    s.wire(inv.out, both.in[1]);
    s.led(both.out.x, both.out.y);
    return s;
}
Sketch halfWithExtraSwitch() {
    Sketch s = halfAdder();
    // The circuit now has three switches against the vectors' two, and the half adder's own have
    // moved to S2 and S3. The new one is wired to nothing, so leaving it out gives the plain half
    // adder back.
    s.sw(300, 50);  // above the others: it takes S1
    return s;
}
Sketch halfWithExtraLed() {
    Sketch s = halfAdder();
    s.led(100, 20);  // above the others: it takes L1
    return s;
}

const char* halfAdderRows = "0 0 | 0 0\n0 1 | 1 0\n1 0 | 1 0\n1 1 | 0 1\n";

TEST_F(LikelyCause, SwappedInvertedAndShiftedPortsAreNamed) {
    const std::string rows = halfAdderRows;
    // In the last case L1 should read 1 1 over its two rows. The circuit's L1 reads 0 1, which
    // inverts to 1 0, and its L2 reads 0 0, so neither a swap nor one inverted LED makes both rows
    // pass.
    const Slip slips[] = {
        {"LEDs swapped", half, "S1 S2 | L2 L1\n", "they all pass with L2 and L1 swapped"},
        {"the carry inverted", half, "S1 S2 | L1 L2\n0 0 | 0 1\n0 1 | 1 1\n1 0 | 1 1\n1 1 | 0 0\n",
         "they all pass with L2 inverted"},
        {"an extra switch", halfWithExtraSwitch, "S1 S2 | L1 L2\n",
         "they all pass with the circuit's S1 left out as an extra switch"},
        {"an extra LED", halfWithExtraLed, "S1 S2 | L1 L2\n",
         "they all pass with the circuit's L1 left out as an extra LED"},
        {"switches swapped", aButNotB, "S1 S2 | L1\n0 0 | 0\n0 1 | 1\n1 0 | 0\n1 1 | 0\n",
         "they all pass with S1 and S2 swapped"},
        {"no simple slip", half, "S1 S2 | L1 L2\n0 0 | 1 1\n0 1 | 1 0\n", ""},
    };
    for (const Slip& s : slips) {
        s.circuit().save("c.txt");
        std::string vectors = s.vectors;
        // True when the first newline is also the last character, which means a header without
        // rows.
        if (vectors.find('\n') == vectors.size() - 1) vectors += rows;
        writeFile("v.txt", vectors);
        EXPECT_EQ(causeOf(), s.cause) << s.what;
    }
    // The cause goes into the reports as well.
    half().save("c.txt");
    // Under this header the row 0 0 still passes, as both LEDs are 0. The other three want L1 and
    // L2 the wrong way round, hence "3 of 4 rows failed" below.
    writeFile("v.txt", std::string("S1 S2 | L2 L1\n") + halfAdderRows);
    runTool({"grade", "--vectors", "v.txt", "c.txt", "--report", "r.json", "--junit", "r.xml"});
    EXPECT_NE(readFile("r.json").find("\"cause\": \"they all pass with L2 and L1 swapped\""), std::string::npos);
    EXPECT_NE(readFile("r.xml").find("message=\"3 of 4 rows failed (they all pass with L2 and L1 swapped)\""),
              std::string::npos)
        << readFile("r.xml");
}

// The vector text changed as the cause says; `test` must pass it.
std::string applied(const std::string& cause, std::string vectors) {
    // The body keeps the newline that ends the header, so a rebuilt header can be put straight in
    // front of it.
    const std::string header = firstLine(vectors), body = vectors.substr(header.size());
    std::vector<std::string> words;
    for (std::size_t at = 0, end; at < header.size(); at = end + 1) {
        end = header.find(' ', at);
        if (end == std::string::npos) end = header.size();
        words.push_back(header.substr(at, end - at));
    }
    const auto join = [&] {
        std::string h;
        for (const std::string& w : words) h += (h.empty() ? "" : " ") + w;
        return h;
    };
    std::string a, b;
    char kind = 0;
    // sscanf returns 1 only if all the text before %c matched, so this also tells the extra-port
    // causes from the swaps and inversions handled further down. The letter read is S or L.
    if (std::sscanf(cause.c_str(), "they all pass with the circuit's %c", &kind) == 1) {
        const int position = std::atoi(cause.c_str() + cause.find('\'') + 3);
        for (std::string& w : words)
            if (w[0] == kind && std::atoi(w.c_str() + 1) >= position)
                w = kind + std::to_string(std::atoi(w.c_str() + 1) + 1);
        return join() + body;
    }
    const std::size_t with = cause.find("with ") + 5, and_ = cause.find(" and ");
    if (and_ != std::string::npos) {
        a = cause.substr(with, and_ - with);
        b = cause.substr(and_ + 5, cause.find(" swapped") - and_ - 5);
        // Both names are exchanged in one pass over the words; two separate replacements would
        // turn the first name into the second and then both back. For L2 and L1, "S1 S2 | L2 L1"
        // becomes "S1 S2 | L1 L2" and the rows stay as they are.
        for (std::string& w : words) w = w == a ? b : w == b ? a : w;
        return join() + body;
    }
    a = cause.substr(with, cause.find(" inverted") - with);
    // The rows have their values one a word, the bar among them, as the
    // header has its names.
    std::size_t column = 0;
    // The bar counts as a word here: in "S1 S2 | L1 L2" the name L2 is column 4.
    for (std::size_t k = 0; k < words.size(); ++k)
        if (words[k] == a) column = k;
    std::string out = header + "\n";
    // Starts after the header's newline. The text must end in a newline, since end + 1 is taken as
    // the start of the next row.
    for (std::size_t at = header.size() + 1, end; at < vectors.size(); at = end + 1) {
        end = vectors.find('\n', at);
        std::string row = vectors.substr(at, end - at);
        std::size_t field = 0;
        // Each value is one character, so counting the characters that are not spaces counts
        // words. In "0 1 | 1 0" column 4 is found at k = 8, and the row becomes "0 1 | 1 1".
        for (std::size_t k = 0, w = 0; k < row.size(); ++k)
            if (row[k] != ' ' && w++ == column) field = k;
        row[field] = row[field] == '0' ? '1' : row[field] == '1' ? '0' : row[field];
        out += row + "\n";
    }
    return out;
}

TEST_F(LikelyCause, NeverNamedUnlessEveryRowPassesWithIt) {
    const std::string vectors = std::string("S1 S2 | L1 L2\n") + halfAdderRows;
    writeFile("v.txt", vectors);
    int named = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Even seeds ask for two switches, as the vectors have, and odd seeds for three, so that
        // an extra switch can come up as a cause.
        randomCircuit(seed, 2 + int(seed % 2)).save("c.txt");
        const std::string cause = causeOf();
        // Having no cause is a fair answer for a random circuit. Only a cause that is named has to
        // hold, and the count at the end keeps the test from passing on empty answers alone.
        if (cause.empty()) continue;
        ++named;
        writeFile("fixed.txt", applied(cause, vectors));
        EXPECT_EQ(runTool({"test", "c.txt", "--vectors", "fixed.txt"}).status, 0) << seed << ": " << cause << "\n"
                                                                                  << readFile("fixed.txt");
        writeFile("v.txt", vectors);
    }
    // The slips of the fixtures above, checked the same way.
    for (const char* slipped : {"S1 S2 | L2 L1\n0 0 | 0 0\n0 1 | 1 0\n1 0 | 1 0\n1 1 | 0 1\n",
                                "S1 S2 | L1 L2\n0 0 | 0 1\n0 1 | 1 1\n1 0 | 1 1\n1 1 | 0 0\n"}) {
        half().save("c.txt");
        writeFile("v.txt", slipped);
        const std::string cause = causeOf();
        // Here a cause must be found, unlike for the random circuits.
        ASSERT_NE(cause, "") << slipped;
        writeFile("fixed.txt", applied(cause, slipped));
        EXPECT_EQ(runTool({"test", "c.txt", "--vectors", "fixed.txt"}).status, 0) << cause << readFile("fixed.txt");
    }
    // Random circuits against their own tables with two LEDs, two switches
    // or an LED's values changed: whatever cause is named must hold.
    for (unsigned seed = 1; seed <= 16; ++seed) {
        randomCircuit(seed, 3).save("c.txt");
        const std::string table = runTool({"table", "c.txt"}).out;
        const std::string header = firstLine(table), body = table.substr(header.size());
        std::string changed[] = {header, header, table};
        changed[0].replace(changed[0].find("L1"), 2, "L9").replace(changed[0].find("L3"), 2, "L1");
        changed[0].replace(changed[0].find("L9"), 2, "L3");
        changed[1].replace(0, 5, "S2 S1");
        changed[0] += body;
        changed[1] += body;
        // Counted from the newline, the values of a row lie at the odd offsets: switches at 1, 3
        // and 5, the bar at 7, then L1 to L4 at 9, 11, 13 and 15. This holds only for three
        // switches and at least four LEDs.
        char& l4 = changed[2][changed[2].find('\n') + 15];  // L4 of the first row, "0 0 0 | a b c d ..."
        if (l4 == '0' || l4 == '1') l4 = l4 == '0' ? '1' : '0';
        for (const std::string& v : changed) {
            writeFile("v.txt", v);
            // A change can make no difference, as when L1 and L3 have equal columns; with every
            // row passing there is nothing to explain.
            if (runTool({"test", "c.txt", "--vectors", "v.txt"}).status == 0) continue;
            const std::string cause = causeOf();
            if (cause.empty()) continue;
            ++named;
            writeFile("fixed.txt", applied(cause, v));
            EXPECT_EQ(runTool({"test", "c.txt", "--vectors", "fixed.txt"}).status, 0) << seed << ": " << cause << "\n"
                                                                                      << v;
        }
    }
    EXPECT_GT(named, 8) << "the swapped columns should mostly be found";
}

}  // namespace
