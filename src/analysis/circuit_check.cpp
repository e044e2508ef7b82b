#include "analysis/circuit_check.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

using Key = std::pair<int, int>;

Key keyOf(Point p) { return {p.x, p.y}; }

std::string pointText(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

Point anchorOf(const Gate& g) { return Point{g.ox, g.oy}; }

bool isGate(const Gate& g) { return g.kind().role == Role::logic; }
bool isLamp(const Gate& g) { return g.kind().role == Role::output; }
bool isSwitch(const Gate& g) { return g.kind().role == Role::input; }
bool isWire(const Gate& g) { return g.type == kindConnector; }
bool isInverting(const Gate& g) { return g.kind().inverting; }
// An XOR inverts the signal on one pin whenever its other pins give 1.
bool isParity(const Gate& g) { return g.kind().computes == Computes::parity; }
// A flip-flop's output follows its inputs only at a clock edge, so no loop
// runs through it.
bool breaksLoops(const Gate& g) { return g.kind().isFlipFlop(); }

std::string describe(const Gate& g) { return describeElement(g); }

// "the AND at (200, 100)": the same in fewer words, the kind's word without
// "gate".
std::string describeBriefly(const Gate& g) {
    if (isWire(g)) return describe(g);
    std::string word = g.kind().word;
    const std::string gate = " gate";
    if (word.size() > gate.size() && word.compare(word.size() - gate.size(), gate.size(), gate) == 0)
        word.resize(word.size() - gate.size());
    const std::string named = g.name.empty() ? "" : " " + g.name;
    return "the " + word + named + " at " + pointText(anchorOf(g));
}

// The output pins and the input pins of the circuit by place, each with
// the store index of the element that has one there, sorted by place so
// that the pins at a point are found by a binary search.
class PinMap {
public:
    explicit PinMap(const Circuit& c) : circuit(c) {
        for (int k = 0; k < c.cktcount; ++k) {
            Gate* g = c.cktStore[k];
            if (!isLamp(*g)) outputs.push_back({keyOf(g->getO()), k});
            for (Point p : g->inputPins()) inputs.push_back({keyOf(p), k});
        }
        std::sort(outputs.begin(), outputs.end());
        std::sort(inputs.begin(), inputs.end());
    }

    // An element other than `self` with an output pin at p (with
    // `pinsOnly`, not a wire), or -1.
    int outputAt(Point p, int self, bool pinsOnly = false) const { return other(outputs, p, self, pinsOnly); }
    int inputAt(Point p, int self) const { return other(inputs, p, self, false); }

private:
    using Pin = std::pair<Key, int>;

    int other(const std::vector<Pin>& pins, Point p, int self, bool pinsOnly) const {
        const Key key = keyOf(p);
        for (auto at = std::lower_bound(pins.begin(), pins.end(), Pin{key, -1}); at != pins.end() && at->first == key;
             ++at)
            if (at->second != self && (!pinsOnly || !isWire(*circuit.cktStore[at->second]))) return at->second;
        return -1;
    }

    const Circuit& circuit;
    std::vector<Pin> outputs, inputs;
};

class Checker {
public:
    explicit Checker(const Circuit& c) : circuit(c), pins(c) {
        for (int k = 0; k < c.cktcount; ++k) index.push_back({c.cktStore[k], k});
        std::sort(index.begin(), index.end());
    }

    std::vector<CheckWarning> run() {
        undrivenInputs();
        wires();
        unusedOutputs();
        overlaps();
        names();
        loops();
        gatedClocks();
        std::stable_sort(found.begin(), found.end(),
                         [](const CheckWarning& a, const CheckWarning& b) { return a.kind < b.kind; });
        return found;
    }

private:
    void add(CheckWarning::Kind kind, Point at, const std::string& text, const std::string& brief) {
        found.push_back({kind, at, text, brief});
    }

    Gate& at(int k) const { return *circuit.cktStore[k]; }

    // The value the evaluation gives a gate none of whose inputs is driven:
    // the start of its combining rule, inverted for NAND, NOR and NOT.
    static int emptyValue(const Gate& g) { return g.kind().andCombining != g.kind().inverting ? 1 : 0; }

    // Each pin of a flip-flop on its own: an open clock input never rises,
    // an open data input reads 0.
    void undrivenFlipFlopPins(int k, const std::vector<Point>& all) {
        const Gate& g = at(k);
        const KindInfo& kind = g.kind();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Point p = all[i];
            if (pins.outputAt(p, k) >= 0) continue;
            if (int(i) == kind.clockPin)
                add(CheckWarning::undrivenClock, p,
                    "nothing drives the clock input at " + pointText(p) + " of " + describe(g) +
                        ": it never sees a rising edge, so its Q stays 0",
                    "nothing drives the clock input of " + describeBriefly(g));
            else
                add(CheckWarning::undrivenInput, p,
                    "nothing drives the " + std::string(1, kind.pinLetters[i]) + " input at " + pointText(p) + " of " +
                        describe(g) + ": it reads 0",
                    "nothing drives the " + std::string(1, kind.pinLetters[i]) + " input of " + describeBriefly(g));
        }
    }

    void undrivenSegments(int k, const std::vector<Point>& all, const std::vector<Point>& open) {
        const Gate& g = at(k);
        if (open.size() == all.size()) {
            add(CheckWarning::undrivenSegment, open[0],
                "nothing drives any segment of " + describe(g) + ": it stays dark",
                "nothing drives any segment of " + describeBriefly(g));
            return;
        }
        for (std::size_t i = 0; i < all.size(); ++i)
            if (pins.outputAt(all[i], k) < 0)
                add(CheckWarning::undrivenSegment, all[i],
                    "nothing drives segment " + std::string(1, g.kind().pinLetters[i]) + " at " + pointText(all[i]) +
                        " of " + describe(g) + ": it stays dark",
                    "nothing drives segment " + std::string(1, g.kind().pinLetters[i]) + " of " + describeBriefly(g));
    }

    void undrivenInputs() {
        for (int k = 0; k < circuit.cktcount; ++k) {
            const Gate& g = at(k);
            if (!isGate(g) && !isLamp(g)) continue;
            const std::vector<Point> all = g.inputPins();
            std::vector<Point> open;
            for (Point p : all)
                if (pins.outputAt(p, k) < 0) open.push_back(p);
            if (open.empty()) continue;
            const std::string brief = describeBriefly(g);
            if (g.kind().isFlipFlop()) {
                undrivenFlipFlopPins(k, all);
            } else if (g.kind().computes == Computes::eachPin) {
                undrivenSegments(k, all, open);
            } else if (isLamp(g)) {
                add(CheckWarning::undrivenInput, open[0], "nothing drives " + describe(g) + ": it stays off",
                    "nothing drives " + brief);
            } else if (open.size() == all.size()) {
                add(CheckWarning::undrivenInput, open[0],
                    "nothing drives any input of " + describe(g) + ": with no input it always gives " +
                        std::to_string(emptyValue(g)),
                    "nothing drives any input of " + brief);
            } else {
                // Inputs are counted from the top, as the pins stand.
                for (std::size_t i = 0; i < all.size(); ++i)
                    if (pins.outputAt(all[i], k) < 0)
                        add(CheckWarning::undrivenInput, all[i],
                            "nothing drives the input at " + pointText(all[i]) + " of " + describe(g) +
                                ": the gate works on its other inputs alone, as if this one were not there",
                            "nothing drives input " + std::to_string(i + 1) + " of " + brief);
            }
        }
    }

    void wire(int k) {
        const Gate& w = at(k);
        const Point start{w.startx, w.starty}, end{w.endx, w.endy};
        const int source = pins.outputAt(start, k), startInput = pins.inputAt(start, k);
        const int endOutput = pins.outputAt(end, k, true), endInput = pins.inputAt(end, k);
        if (source < 0 && startInput < 0)
            add(CheckWarning::looseWireEnd, start,
                "the start of " + describe(w) + " touches no pin: nothing drives the wire, so it passes on 1",
                "the start of " + describe(w) + " touches no pin");
        if (endInput < 0 && pins.outputAt(end, k) < 0)
            add(CheckWarning::looseWireEnd, end, "the end of " + describe(w) + " touches no pin: it drives nothing",
                "the end of " + describe(w) + " touches no pin");
        if (source >= 0 && endOutput >= 0)
            add(CheckWarning::outputsJoined, end,
                describe(w) + " joins two outputs, of " + describe(at(source)) + " and of " + describe(at(endOutput)) +
                    ": a signal flows only from an output into an input",
                describe(w) + " joins two outputs");
        if (source < 0 && startInput >= 0 && endInput >= 0)
            add(CheckWarning::inputsJoined, start,
                describe(w) + " joins two inputs and nothing drives it: it passes on 1 to the input at its end",
                describe(w) + " joins two inputs");
    }

    void wires() {
        for (int k = 0; k < circuit.cktcount; ++k)
            if (isWire(at(k))) wire(k);
    }

    void unusedOutputs() {
        for (int k = 0; k < circuit.cktcount; ++k) {
            Gate& g = at(k);
            if (!isGate(g) && !isSwitch(g)) continue;
            const Point out = g.getO();
            if (pins.inputAt(out, k) >= 0) continue;
            if (isSwitch(g))
                add(CheckWarning::unusedSwitch, out, describe(g) + " drives nothing: its output touches no input",
                    describeBriefly(g) + " drives nothing");
            else
                add(CheckWarning::unusedOutput, out, "the output of " + describe(g) + " drives nothing",
                    "the output of " + describeBriefly(g) + " drives nothing");
        }
    }

    // Two wires lie on each other when their ends are the same, two other
    // elements when their anchors are; a wire and another element never do.
    static std::array<int, 5> placeOf(const Gate& g) {
        if (isWire(g)) return {1, g.startx, g.starty, g.endx, g.endy};
        return {0, g.ox, g.oy, 0, 0};
    }

    // Each element on top of an earlier one is named once, with the first
    // of them in store order: the elements sorted by place, then by index,
    // rather than each compared with every one before it.
    void overlaps() {
        std::vector<std::pair<std::array<int, 5>, int>> byPlace;
        for (int k = 0; k < circuit.cktcount; ++k) byPlace.push_back({placeOf(at(k)), k});
        std::sort(byPlace.begin(), byPlace.end());
        std::vector<int> first(std::size_t(circuit.cktcount), -1);
        for (std::size_t i = 1; i < byPlace.size(); ++i) {
            if (byPlace[i].first != byPlace[i - 1].first) continue;
            const int before = byPlace[i - 1].second, earliest = first[std::size_t(before)];
            first[std::size_t(byPlace[i].second)] = earliest >= 0 ? earliest : before;
        }
        for (int k = 0; k < circuit.cktcount; ++k) {
            const int j = first[std::size_t(k)];
            if (j < 0) continue;
            const Gate &a = at(j), &b = at(k);
            if (isWire(b))
                add(CheckWarning::overlapping, Point{b.startx, b.starty},
                    describe(b) + " lies on top of another wire just like it",
                    describe(b) + " lies on another just like it");
            else
                add(CheckWarning::overlapping, anchorOf(b),
                    describe(b) + " lies on top of " + describe(a) + ", at the same place",
                    describeBriefly(b) + " lies on top of another");
        }
    }

    void names() {
        std::map<std::string, int> first;
        for (int k = 0; k < circuit.cktcount; ++k) {
            const Gate& g = at(k);
            if (g.name.empty()) continue;
            auto [seen, isNew] = first.emplace(g.name, k);
            if (!isNew)
                add(CheckWarning::sameName, anchorOf(g),
                    describe(g) + " has the name of " + describe(at(seen->second)) +
                        ": logicpad-tool can tell them apart only by position",
                    describeBriefly(g) + " has the name of another");
            const std::string readsAs = looksPositional(g.name) ? "a position" : "a number";
            if (!nameUsable(g.name))
                add(CheckWarning::misreadName, anchorOf(g),
                    describe(g) + " has a name that reads as " + readsAs +
                        ": logicpad-tool goes by its position instead",
                    "the name of " + describeBriefly(g) + " reads as " + readsAs);
        }
    }

    // The loops of the circuit are its strongly connected parts. A loop can
    // keep changing when some way round it inverts the signal an odd number
    // of times; in a strongly connected part every way round has the same
    // parity exactly when each element can be given a parity that every
    // connection inside the part keeps (a receiver's parity is its source's,
    // flipped when the receiver inverts).
    void loops() {
        const std::vector<int> part = strongParts();
        struct Edge {
            int source, receiver, flip;
        };
        std::vector<Edge> inside;
        std::vector<int> parity(std::size_t(circuit.cktcount), -1);
        std::vector<bool> odd(std::size_t(circuit.cktcount), false);
        // Through an XOR or XNOR a way round can be of either parity: its
        // other inputs decide. The first such gate of each part, or -1.
        std::vector<int> parityGate(std::size_t(circuit.cktcount), -1);
        for (int r = 0; r < circuit.cktcount; ++r) {
            if (breaksLoops(at(r))) continue;
            for (int i = 0; i < at(r).count; ++i) {
                const int s = indexOf(at(r).input[std::size_t(i)]);
                const std::size_t which = std::size_t(part[std::size_t(r)]);
                if (part[std::size_t(s)] != int(which)) continue;
                if (isParity(at(r)) && parityGate[which] < 0) parityGate[which] = r;
                inside.push_back({s, r, isInverting(at(r)) ? 1 : 0});
            }
        }
        // Walks each part from its first element, the connections both ways.
        for (const Edge& first : inside) {
            if (parity[std::size_t(first.source)] >= 0) continue;
            parity[std::size_t(first.source)] = 0;
            for (bool changed = true; changed;) {
                changed = false;
                for (const Edge& e : inside) {
                    int &ps = parity[std::size_t(e.source)], &pr = parity[std::size_t(e.receiver)];
                    if (ps < 0 && pr < 0) continue;
                    if (pr < 0 || ps < 0) {
                        (pr < 0 ? pr : ps) = (pr < 0 ? ps : pr) ^ e.flip;
                        changed = true;
                    } else if (pr != (ps ^ e.flip)) {
                        odd[std::size_t(part[std::size_t(e.receiver)])] = true;
                    }
                }
            }
        }
        for (std::size_t which = 0; which < odd.size(); ++which) {
            if (parityGate[which] >= 0) {
                const Gate& gate = at(parityGate[which]);
                add(CheckWarning::oscillatingLoop, anchorOf(gate),
                    describe(gate) +
                        " is in a loop, and inverts the signal round it whenever its other inputs give 1: it can "
                        "keep changing, and table shows ~ for the LEDs it reaches",
                    describeBriefly(gate) + " is in a loop that can keep changing");
            } else if (odd[which]) {
                const Gate& gate = at(firstInverting(int(which), part));
                add(CheckWarning::oscillatingLoop, anchorOf(gate),
                    describe(gate) +
                        " is in a loop that inverts the signal an odd number of times: it can keep changing, "
                        "and table shows ~ for the LEDs it reaches",
                    describeBriefly(gate) + " is in a loop that can keep changing");
            }
        }
        if (clocked()) heldLoops(inside, part, odd, parityGate);
    }

    // A clocked circuit keeps its state in flip-flops; a loop of gates
    // beside them that settles (a latch) holds a value no state table
    // shows and verilog refuses, so it is named, once per loop, where it is
    // not named for keeping changing already.
    template <typename Edge>
    void heldLoops(const std::vector<Edge>& inside, const std::vector<int>& part, const std::vector<bool>& odd,
                   const std::vector<int>& parityGate) {
        std::vector<bool> named(odd.size(), false);
        for (const Edge& e : inside) {
            const std::size_t which = std::size_t(part[std::size_t(e.receiver)]);
            if (named[which] || odd[which] || parityGate[which] >= 0) continue;
            named[which] = true;
            const Gate& gate = at(firstGate(int(which), part));
            add(CheckWarning::combinationalLoop, anchorOf(gate),
                describe(gate) +
                    " is in a loop of gates that no flip-flop breaks: it holds a value of its own beside the "
                    "flip-flops, which the state table does not show and verilog refuses",
                describeBriefly(gate) + " is in a loop that no flip-flop breaks");
        }
    }

    bool clocked() const {
        for (int k = 0; k < circuit.cktcount; ++k)
            if (at(k).kind().isFlipFlop() || at(k).kind().isClock()) return true;
        return false;
    }

    int firstGate(int which, const std::vector<int>& part) const {
        for (int k = 0; k < circuit.cktcount; ++k)
            if (part[std::size_t(k)] == which && !isWire(at(k))) return k;
        for (int k = 0; k < circuit.cktcount; ++k)
            if (part[std::size_t(k)] == which) return k;
        return 0;
    }

    // A gate's output that reaches a flip-flop's clock input, through wires
    // or straight: legal, but its glitches and delays are a common mistake,
    // so each such flip-flop is named once.
    void gatedClocks() {
        for (int k = 0; k < circuit.cktcount; ++k) {
            const Gate& g = at(k);
            if (!g.kind().isFlipFlop()) continue;
            for (int i = 0; i < g.count; ++i) {
                if (g.inputPin[std::size_t(i)] != g.kind().clockPin) continue;
                const Gate* gate = gateBehind(g.input[std::size_t(i)]);
                if (!gate) continue;
                add(CheckWarning::gatedClock, anchorOf(g),
                    "the clock input of " + describe(g) + " is driven by " + describe(*gate) +
                        ": a gated clock, which can give an edge where none was meant; a clock or switch straight "
                        "on it, and the gate on its data input, is the usual way",
                    "the clock input of " + describeBriefly(g) + " is driven by a gate");
                break;
            }
        }
    }

    // The first gate found behind `source` by following wires back, or null.
    const Gate* gateBehind(const Gate* source) const {
        std::vector<const Gate*> todo{source};
        std::vector<bool> seen(std::size_t(circuit.cktcount), false);
        while (!todo.empty()) {
            const Gate* g = todo.back();
            todo.pop_back();
            const int k = indexOf(g);
            if (seen[std::size_t(k)]) continue;
            seen[std::size_t(k)] = true;
            if (!isWire(*g)) {
                if (g->kind().role == Role::logic && !g->kind().isFlipFlop()) return g;
                continue;
            }
            for (int i = 0; i < g->count; ++i) todo.push_back(g->input[std::size_t(i)]);
        }
        return nullptr;
    }

    int firstInverting(int which, const std::vector<int>& part) const {
        for (int k = 0; k < circuit.cktcount; ++k)
            if (part[std::size_t(k)] == which && isInverting(at(k))) return k;
        return 0;
    }

    int indexOf(const Gate* g) const {
        return std::lower_bound(index.begin(), index.end(), std::pair<const Gate*, int>{g, -1})->second;
    }

    // Tarjan's strongly connected parts over "source feeds receiver"; each
    // element gets the number of its part.
    struct Tarjan {
        std::vector<int> part, order, low, stack;
        std::vector<bool> onStack;
        int counter = 0, parts = 0;
    };

    std::vector<int> strongParts() const {
        const std::size_t n = std::size_t(circuit.cktcount);
        Tarjan t{
            std::vector<int>(n, -1), std::vector<int>(n, -1), std::vector<int>(n, 0), {}, std::vector<bool>(n, false)};
        for (int k = 0; k < circuit.cktcount; ++k)
            if (t.order[std::size_t(k)] < 0) visit(t, k);
        return t.part;
    }

    void visit(Tarjan& t, int v) const {
        const std::size_t sv = std::size_t(v);
        t.order[sv] = t.low[sv] = t.counter++;
        t.stack.push_back(v);
        t.onStack[sv] = true;
        const Gate& g = at(v);
        const int sources = breaksLoops(g) ? 0 : g.count;
        for (int i = 0; i < sources; ++i) {
            const int w = indexOf(g.input[std::size_t(i)]);
            if (t.order[std::size_t(w)] < 0) {
                visit(t, w);
                t.low[sv] = std::min(t.low[sv], t.low[std::size_t(w)]);
            } else if (t.onStack[std::size_t(w)]) {
                t.low[sv] = std::min(t.low[sv], t.order[std::size_t(w)]);
            }
        }
        if (t.low[sv] != t.order[sv]) return;
        for (int w = -1; w != v;) {
            w = t.stack.back();
            t.stack.pop_back();
            t.onStack[std::size_t(w)] = false;
            t.part[std::size_t(w)] = t.parts;
        }
        ++t.parts;
    }

    const Circuit& circuit;
    PinMap pins;
    // Each element's store index, sorted by its address: one allocation
    // where a hash map took one per element, and grade checks every file.
    std::vector<std::pair<const Gate*, int>> index;
    std::vector<CheckWarning> found;
};

}  // namespace

std::vector<CheckWarning> checkCircuit(const Circuit& circuit) { return Checker(circuit).run(); }

std::string firstFindingNote(const std::vector<CheckWarning>& found) {
    return found.empty() ? "" : "check: " + found.front().brief;
}

std::string describeElement(const Gate& g) {
    if (isWire(g))
        return "the wire from " + pointText(Point{g.startx, g.starty}) + " to " + pointText(Point{g.endx, g.endy});
    const std::string named = g.name.empty() ? "" : " " + g.name;
    return std::string("the ") + g.kind().word + named + " at " + pointText(anchorOf(g));
}

const char* checkKindName(CheckWarning::Kind kind) {
    static const char* names[] = {"undriven-input", "undriven-clock",    "undriven-segment", "loose-wire-end",
                                  "outputs-joined", "inputs-joined",     "unused-output",    "unused-switch",
                                  "overlapping",    "same-name",         "misread-name",     "oscillating-loop",
                                  "gated-clock",    "combinational-loop"};
    return names[kind];
}

bool looksPositional(const std::string& word) {
    if (word.size() < 2 || (word[0] != 'S' && word[0] != 'L')) return false;
    return std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool nameUsable(const std::string& word) {
    return !word.empty() && !looksPositional(word) &&
           !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}
