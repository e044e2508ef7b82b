/*
 * Turns expressions into gates in two passes over a private copy. Folder rewrites each root from
 * the leaves up so that no constant is left below it, and networkOf replaces a root that is itself
 * constant by an input joined with its complement. NetworkBuilder then walks the roots and hands
 * back signal numbers, pushing complements down to the gates that absorb them and reusing gates
 * already made. Folding has to be finished before building starts, since the builder holds
 * references into the node list while it recurses.
 */
#include "analysis/gate_network.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "circuit/circuit.h"

namespace {

bool isCombiningGate(const KindInfo& k) { return k.role == Role::logic && k.computes == Computes::combining; }

// A gate placed with the number of inputs asked for, its pins in a column.
bool asksForInputs(const KindInfo& k) { return k.asks && k.inputs == InputPins::column; }

// What folding the constants out of a node gives: a constant, or a node.
struct Folded {
    bool constant = false;
    bool value = false;
    int node = 0;
};

class Folder {
public:
    explicit Folder(Expressions& e) : e(e) {}

    Folded fold(int index) {
        // A copy, not a reference: the recursive calls below add nodes to e, which may move the
        // ones already there.
        const ExprNode n = e.nodes[std::size_t(index)];
        switch (n.op) {
        case ExprNode::input: return {false, false, index};
        case ExprNode::constant: return {true, n.value != 0, 0};
        case ExprNode::notOp: {
            const Folded inner = fold(n.args[0]);
            return inner.constant ? Folded{true, !inner.value, 0} : made(ExprNode::notOp, {inner.node});
        }
        case ExprNode::andOp:
        case ExprNode::orOp: return combined(n);
        case ExprNode::xorOp: return parity(n);
        }
        return {};
    }

private:
    Folded made(ExprNode::Op op, std::vector<int> args) {
        ExprNode n;
        n.op = op;
        n.args = std::move(args);
        return {false, false, e.add(std::move(n))};
    }

    // AND drops its 1s and is 0 with a 0 among them; OR the other way round.
    Folded combined(const ExprNode& n) {
        // The value that settles the result alone: 1 for OR, 0 for AND. The other constant changes
        // nothing and is dropped, so A & 1 & B keeps A and B, while A & 0 & B is 0 at once.
        const bool dominant = n.op == ExprNode::orOp;
        std::vector<int> kept;
        for (int a : n.args) {
            const Folded f = fold(a);
            if (f.constant && f.value == dominant) return {true, dominant, 0};
            if (!f.constant) kept.push_back(f.node);
        }
        if (kept.empty()) return {true, !dominant, 0};
        // A lone operand stands for itself (A | 0 is A), so an AND or OR node made here has two
        // operands or more.
        if (kept.size() == 1) return {false, false, kept[0]};
        return made(n.op, kept);
    }

    Folded parity(const ExprNode& n) {
        // A constant 1 complements the result and a 0 leaves it, so only the parity of the
        // constants is kept: A ^ 1 ^ B ^ 1 is A ^ B, and A ^ 1 is A'.
        bool flip = false;
        std::vector<int> kept;
        for (int a : n.args) {
            const Folded f = fold(a);
            if (f.constant)
                flip = flip != f.value;
            else
                kept.push_back(f.node);
        }
        if (kept.empty()) return {true, flip, 0};
        Folded x = kept.size() == 1 ? Folded{false, false, kept[0]} : made(ExprNode::xorOp, kept);
        return flip ? made(ExprNode::notOp, {x.node}) : x;
    }

    Expressions& e;
};

// Expects folded expressions and a net whose input count is already set, as gates are numbered
// after the inputs.
class NetworkBuilder {
public:
    NetworkBuilder(const Expressions& e, GateSet set, GateNetwork& net)
        : e(e),
          set(set),
          net(net),
          andKind(combiningKind(true, false)),
          nandKind(combiningKind(true, true)),
          orKind(combiningKind(false, false)),
          norKind(combiningKind(false, true)),
          xorKind(parityKind(false)),
          xnorKind(parityKind(true)) {}

    // Gives the signal that carries the node, or its complement with `negated`. A NOT makes no
    // gate here but flips the flag on the way down, so A'' is A and (AB)' asks for a NAND
    // directly.
    int signal(int node, bool negated) {
        const ExprNode& n = e.nodes[std::size_t(node)];
        switch (n.op) {
        case ExprNode::input: return negated ? inverted(n.value) : n.value;
        case ExprNode::notOp: return signal(n.args[0], !negated);
        case ExprNode::andOp:
        case ExprNode::orOp: {
            std::vector<int> args;
            for (int a : n.args) args.push_back(signal(a, false));
            return n.op == ExprNode::andOp ? andOf(args, negated) : orOf(args, negated);
        }
        case ExprNode::xorOp: {
            if (set == GateSet::any) {
                std::vector<int> args;
                for (int a : n.args) args.push_back(signal(a, false));
                return parityOf(args, negated);
            }
            // Pairs the operands from the left and complements the last pair only: (A ^ B ^ C)' is
            // A ^ B, then that with C, complemented. It relies on two operands or more, which
            // folding ensures.
            int acc = signal(n.args[0], false);
            for (std::size_t k = 1; k < n.args.size(); ++k)
                acc = exclusiveOr(acc, signal(n.args[k], false), k + 1 == n.args.size() && negated);
            return acc;
        }
        case ExprNode::constant: break;
        }
        assert(false && "constants are folded before the network is built");
        return 0;
    }

private:
    // The table's XOR gate of every signal (its XNOR, complemented); a
    // signal twice stays twice, as it counts twice.
    int parityOf(std::vector<int> signals, bool negated) {
        if (signals.size() == 1) return negated ? inverted(signals[0]) : signals[0];
        // The parity of the groups' parities is that of all the signals, so only the last gate
        // takes the complement. With a limit of 8, nine signals give a group of eight and a group
        // of one, which passes through as the signal itself.
        if (signals.size() > std::size_t(maxInputs)) {
            std::vector<int> groups;
            for (std::size_t k = 0; k < signals.size(); k += std::size_t(maxInputs))
                groups.push_back(parityOf(
                    std::vector<int>(signals.begin() + long(k),
                                     signals.begin() + long(std::min(signals.size(), k + std::size_t(maxInputs)))),
                    false));
            return parityOf(groups, negated);
        }
        return gate(negated ? xnorKind : xorKind, signals);
    }

    // A XOR of one set of gates in the fewest columns it allows: the four
    // NANDs a(ab)' + b(ab)', or the NORs of (a + b)(a' + b').
    int exclusiveOr(int a, int b, bool negated) {
        // Both forms rely on `inverted` to cancel complements: for NAND, orOf complements the two
        // products, which brings back the NANDs behind them as inputs of the last one. With a = 1
        // and b = 0, notBoth is 1, those NANDs give 0 and 1, and the result is 1.
        switch (set) {
        case GateSet::any: return parityOf({a, b}, negated);
        case GateSet::nandOnly: {
            const int notBoth = andOf({a, b}, true);
            return orOf({andOf({a, notBoth}, false), andOf({b, notBoth}, false)}, negated);
        }
        case GateSet::norOnly: return andOf({orOf({a, b}, false), orOf({inverted(a), inverted(b)}, false)}, negated);
        }
        return a;
    }

    // A gate of this kind on these signals, the same gate each time.
    int gate(int kind, std::vector<int> args) {
        // Every gate here is commutative: in one order, alike gates are one.
        std::sort(args.begin(), args.end());
        const auto key = std::make_pair(kind, args);
        const auto known = made.find(key);
        if (known != made.end()) return known->second;
        net.gates.push_back({kind, args});
        // With three inputs the first gate is signal 3. The arguments are signals that already
        // exist, which keeps each gate after the gates it takes.
        const int s = net.inputs + int(net.gates.size()) - 1;
        made[key] = s;
        return s;
    }

    bool isInverter(int s) const {
        if (!net.isGate(s)) return false;
        const NetGate& g = net.gateOf(s);
        // True of a NOT and of a NAND or NOR with one input, so complements cancel in each gate
        // set.
        return g.args.size() == 1 && kindOf(g.kind).inverting;
    }

    int inverted(int s) {
        // Complementing an inverter gives back what it inverts, not a second gate in series.
        if (isInverter(s)) return net.gateOf(s).args[0];
        switch (set) {
        case GateSet::any: return gate(inverterKind(), {s});
        case GateSet::nandOnly: return gate(nandKind, {s});
        case GateSet::norOnly: return gate(norKind, {s});
        }
        return s;
    }

    std::vector<int> invertedAll(const std::vector<int>& signals) {
        std::vector<int> out;
        for (int s : signals) out.push_back(inverted(s));
        return out;
    }

    // The signals without repeats, in order; too many for one gate are
    // combined in groups first.
    std::vector<int> operands(std::vector<int> signals, bool andCombining) {
        // Repeats can go because AA = A and A + A = A; this does not hold for XOR, so parityOf
        // does without this step.
        std::vector<int> once;
        for (int s : signals)
            if (std::find(once.begin(), once.end(), s) == once.end()) once.push_back(s);
        if (once.size() <= std::size_t(maxInputs)) return once;
        std::vector<int> groups;
        for (std::size_t k = 0; k < once.size(); k += std::size_t(maxInputs)) {
            std::vector<int> part(once.begin() + long(k),
                                  once.begin() + long(std::min(once.size(), k + std::size_t(maxInputs))));
            groups.push_back(andCombining ? andOf(part, false) : orOf(part, false));
        }
        // The groups may still be too many for one gate, or turn out equal, so they go round
        // again. With a limit of 8, 70 distinct signals make 9 groups, and those make 2.
        return operands(groups, andCombining);
    }

    int andOf(std::vector<int> signals, bool negated) {
        signals = operands(signals, true);
        if (signals.size() == 1) return negated ? inverted(signals[0]) : signals[0];
        switch (set) {
        case GateSet::any: return gate(negated ? nandKind : andKind, signals);
        case GateSet::nandOnly: return negated ? gate(nandKind, signals) : inverted(gate(nandKind, signals));
        case GateSet::norOnly: {
            // By De Morgan, ab = (a' + b')': a NOR of the complements.
            const int g = gate(norKind, invertedAll(signals));
            return negated ? inverted(g) : g;
        }
        }
        return 0;
    }

    int orOf(std::vector<int> signals, bool negated) {
        signals = operands(signals, false);
        if (signals.size() == 1) return negated ? inverted(signals[0]) : signals[0];
        switch (set) {
        case GateSet::any: return gate(negated ? norKind : orKind, signals);
        case GateSet::nandOnly: {
            // By De Morgan, a + b = (a'b')': a NAND of the complements, where an operand that
            // comes from an inverter is taken from before it.
            const int g = gate(nandKind, invertedAll(signals));
            return negated ? inverted(g) : g;
        }
        case GateSet::norOnly: return negated ? gate(norKind, signals) : inverted(gate(norKind, signals));
        }
        return 0;
    }

    const Expressions& e;
    GateSet set;
    GateNetwork& net;
    int andKind, nandKind, orKind, norKind, xorKind, xnorKind;
    // From a kind and its sorted inputs to the signal of the gate made for them. One builder
    // serves every output, which is how outputs come to share gates.
    std::map<std::pair<int, std::vector<int>>, int> made;
};

}  // namespace

int combiningKind(bool andCombining, bool inverting) {
    for (const KindInfo& k : allKinds())
        if (isCombiningGate(k) && asksForInputs(k) && k.andCombining == andCombining && k.inverting == inverting)
            return k.code;
    assert(false && "the table of kinds has every combining gate");
    return 0;
}

int parityKind(bool inverting) {
    for (const KindInfo& k : allKinds())
        if (k.role == Role::logic && k.computes == Computes::parity && asksForInputs(k) && k.inverting == inverting)
            return k.code;
    assert(false && "the table of kinds has XOR and XNOR gates");
    return 0;
}

int inverterKind() {
    // The fixed single input tells this kind from the NAND and NOR, which invert too but ask for
    // their number of inputs.
    for (const KindInfo& k : allKinds())
        if (isCombiningGate(k) && !k.asks && k.fixedInputs == 1 && k.inverting) return k.code;
    assert(false && "the table of kinds has an inverter");
    return 0;
}

bool networkOf(const Expressions& source, GateSet set, GateNetwork& out, std::string& error) {
    out = GateNetwork();
    out.inputs = int(source.inputs.size());
    Expressions e = source;
    Folder folder(e);
    std::vector<Folded> roots;
    for (std::size_t k = 0; k < e.roots.size(); ++k) {
        Folded f = folder.fold(e.roots[k]);
        // A constant comes from a switch and its complement: A + A' is 1, AA' is 0.
        if (f.constant && e.inputs.empty()) {
            error = e.outputs[k] + " is always " + (f.value ? "1" : "0") +
                    ", which a circuit can only make from a switch: name an input with --inputs";
            return false;
        }
        // The pair survives as a gate because `operands` drops only equal signals, and A and A'
        // are different ones. With NAND only, A + A' becomes the NAND of A' and A.
        if (f.constant) {
            ExprNode a;
            a.op = ExprNode::input;
            const int in = e.add(a);
            ExprNode complement;
            complement.op = ExprNode::notOp;
            complement.args = {in};
            const int notIn = e.add(complement);
            ExprNode both;
            both.op = f.value ? ExprNode::orOp : ExprNode::andOp;
            both.args = {in, notIn};
            f = Folded{false, false, e.add(both)};
        }
        roots.push_back(f);
    }
    NetworkBuilder builder(e, set, out);
    for (const Folded& f : roots) out.outputs.push_back(builder.signal(f.node, false));
    return true;
}
