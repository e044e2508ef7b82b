// Circuits built from random expressions of up to 8 inputs: read back by
// the loader, they compute the expressions on every row, check finds
// nothing in them, everything lies inside the work area on the grid with no
// element on another, and with NAND or NOR only every gate is of that kind.
#include <gtest/gtest.h>

#include <random>

#include "analysis/circuit_builder.h"
#include "analysis/circuit_check.h"
#include "analysis/evaluator.h"
#include "analysis/expression.h"
#include "editor/screen_layout.h"
#include "platform/font8x8.h"
#include "support/load_text.h"

namespace {

const BuildArea screenArea{standardLayout.workRight(), standardLayout.workBottom(), fontWidth};

// Writes random expressions as text for the parser. The same seed gives the same text with every
// standard library: the output of mt19937 is fixed by the standard, and pick takes a remainder
// instead of using a library distribution, whose results may differ.
class RandomExpression {
public:
    RandomExpression(unsigned seed, int inputs) : random(seed), inputs(inputs) {}

    // Recursion ends at depth 0, or earlier in one case out of four. One op joins all 2 or 3
    // parts: 0 to 3 is AND, 4 to 10 OR and 11 XOR. The spelling between parts varies, and AND may
    // have no sign at all.
    std::string text(int depth) {
        if (depth == 0 || pick(4) == 0) return literal();
        const int op = pick(12);
        const int parts = 2 + pick(2);
        std::string out;
        for (int k = 0; k < parts; ++k) {
            const std::string part = text(depth - 1);
            if (op < 4)
                out += (k ? (pick(2) ? " & " : "") : "") + bracketed(part);
            else if (op < 11)
                out += (k ? (pick(2) ? " + " : " | ") : "") + part;
            else
                out += (k ? " ^ " : "") + bracketed(part);
        }
        // One in five is inverted, by a mark after it or a ~ before it. The brackets are always
        // there, so the caller can join the result without regard to precedence.
        return pick(5) == 0 ? (pick(2) ? "(" + out + ")'" : "~(" + out + ")") : "(" + out + ")";
    }

private:
    int pick(int n) { return int(random() % unsigned(n)); }
    std::string literal() {
        const std::string v(1, char('A' + pick(inputs)));
        return pick(3) == 0 ? v + "'" : v;
    }
    // Only a part such as ~(A + B) gets new brackets; A, A' and anything that opens with a bracket
    // stay as they are.
    static std::string bracketed(const std::string& s) { return s[0] == '(' || s.size() <= 2 ? s : "(" + s + ")"; }

    std::mt19937 random;
    int inputs;
};

// What is wrong with the places of the circuit's elements, or "".
std::string placeProblems(const Circuit& c) {
    const auto inside = [](Point p) {
        return p.x >= 0 && p.y >= 0 && p.x <= screenArea.right && p.y <= screenArea.bottom;
    };
    const auto onGrid = [](Point p) { return p.x % 5 == 0 && p.y % 5 == 0; };
    std::vector<HitArea> boxes;
    for (int k = 0; k < c.cktcount; ++k) {
        Gate& g = *c.cktStore[k];
        const std::string which = describeElement(g);
        std::vector<Point> points = g.inputPins();
        if (g.kind().hasOutput) points.push_back(g.getO());
        for (Point p : points)
            if (!inside(p) || !onGrid(p)) return which + " has a pin off the grid or outside the work area";
        // The pins of a connector are checked above, but its box is not, so connectors may cross
        // and may touch other elements.
        if (g.type == kindConnector) continue;
        HitArea b = hitArea(g);
        // A name takes room too: to the right of an input and to the left of an output. The box
        // grows by the name's length, so a label that runs into a neighbour or off the work area
        // is found as well.
        if (!g.name.empty()) {
            const int width = int(g.name.size()) * fontWidth;
            if (g.kind().role == Role::input) b.right = std::max(b.right, g.ox + 10 + width);
            if (g.kind().role == Role::output) b.left = std::min(b.left, g.ox - 17 - width);
        }
        if (!inside(Point{int16_t(b.left), int16_t(b.top)}) || !inside(Point{int16_t(b.right), int16_t(b.bottom)}))
            return which + " lies partly outside the work area";
        // The comparisons include equality, so boxes that merely share an edge count as
        // overlapping.
        for (const HitArea& o : boxes)
            if (b.left <= o.right && o.left <= b.right && b.top <= o.bottom && o.top <= b.bottom)
                return which + " lies on another element";
        boxes.push_back(b);
    }
    return "";
}

// What differs between the circuit's rows and the expressions', or "".
std::string rowProblems(Circuit& c, const Expressions& e) {
    // The labels must match in order too, as inputs and outputs are paired by index below.
    const Ports ports = namePorts(c);
    if (ports.inputLabels != e.inputs || ports.outputLabels != e.outputs) return "the ports are not the expressions'";
    RowEvaluator evaluator(c, ports);
    std::vector<char> in(e.inputs.size()), out;
    for (uint32_t row = 0; row < (uint32_t(1) << e.inputs.size()); ++row) {
        // The first input is the highest bit of the row: with three inputs, row 4 sets them to 1,
        // 0, 0.
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = char(row >> (in.size() - 1 - i) & 1);
        evaluator.row(in, out);
        for (std::size_t k = 0; k < e.outputs.size(); ++k)
            if ((out[k] == '1') != evaluateOutput(e, k, row))
                return e.outputs[k] + " differs in row " + std::to_string(row);
    }
    return "";
}

std::string kindProblems(const Circuit& c, GateSet set) {
    if (set == GateSet::any) return "";
    // Just one of the two comparisons is 1 here, so the sum is the single kind allowed.
    const int only =
        combiningKind(true, true) * (set == GateSet::nandOnly) + combiningKind(false, true) * (set == GateSet::norOnly);
    for (int k = 0; k < c.cktcount; ++k)
        if (c.cktStore[k]->kind().role == Role::logic && c.cktStore[k]->type != only)
            return describeElement(*c.cktStore[k]) + " is not of the one kind allowed";
    return "";
}

TEST(CircuitBuilder, RandomExpressionsOfUpToEightInputs) {
    int built = 0, tooBig = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        // Odd seeds give an even number of inputs and two outputs, even seeds an odd number and
        // one output.
        const int inputs = 1 + int(seed % 8), outputs = 1 + int(seed % 2);
        RandomExpression random(seed, inputs);
        std::string text;
        for (int k = 0; k < outputs; ++k)
            text += "F" + std::to_string(k) + " = " + random.text(1 + int(seed % 3)) + ";";
        Expressions e;
        std::string error;
        ASSERT_TRUE(parseExpressions(text, {}, e, error)) << text << ": " << error;
        for (GateSet set : {GateSet::any, GateSet::nandOnly, GateSet::norOnly}) {
            GateNetwork net;
            BuiltCircuit b;
            ASSERT_TRUE(networkOf(e, set, net, error)) << text << ": " << error;
            if (!buildCircuit(net, BuildPorts{e.inputs, e.outputs}, screenArea, b, error)) {
                // Only size may stop a build.
                EXPECT_TRUE(error.find("does not fit on the screen") != std::string::npos ||
                            error.find("would need") != std::string::npos)
                    << text << ": " << error;
                ++tooBig;
                continue;
            }
            Circuit loaded;
            // The circuit goes through its text form and the loader, so what is checked below is
            // what a reader of the saved circuit would get.
            const LoadReport report = loadText(circuitRecords(b.circuit), loaded);
            ASSERT_TRUE(report.warnings.empty()) << text << ": " << report.warnings.front();
            loaded.connect();
            // An input the expression names but no output needs has no switch.
            if (!b.notes.empty()) continue;
            const std::vector<CheckWarning> found = checkCircuit(loaded);
            EXPECT_TRUE(found.empty()) << text << ": " << found.front().text;
            EXPECT_EQ(placeProblems(loaded), "") << text;
            EXPECT_EQ(rowProblems(loaded, e), "") << text;
            EXPECT_EQ(kindProblems(loaded, set), "") << text;
            // Stops at the first circuit that fails, so the log is about one expression.
            if (HasFailure()) return;
            ++built;
        }
    }
    // Most of them fit; the test would mean little if few did.
    EXPECT_GT(built, 4 * tooBig) << built << " built, " << tooBig << " too big";
}

}  // namespace
