/*
 * Turns a network of gates into a drawn circuit: switches on the right, a column of gates for each
 * depth to their left, LEDs last, and wires between them. buildCircuit hands the work to a Layout,
 * which finds what each signal feeds, reads the port names and then tries a list of spacings until
 * one takes everything. For a given spacing the column positions are fixed first, then switches,
 * gates and LEDs are placed in that order, because each claims wires from signals already placed.
 * Occupancy remembers the boxes and wires taken and refuses clashes. Wires become elements at the
 * end, once every position is known, and the caller's circuit is replaced only then.
 */
#include "analysis/circuit_builder.h"

#include <algorithm>
#include <map>
#include <memory>

#include "analysis/circuit_check.h"

namespace {

// Room kept free along the work area's edges and between neighbours.
constexpr int edge = 10;
constexpr int boxMargin = 4;    // around a box, for another box
constexpr int levelMargin = 2;  // around a box, for a level wire
constexpr int lampSpacing = 15;
constexpr int maxSpread = 30;  // more room between columns, where there is some
constexpr int widestSwitchSpacing = 60;
// Between rails, and between a column and the nearest rail: wider where
// it fits.
// Last, an output that feeds one input in the next column goes straight
// to it, with no rail.
struct Spacing {
    int pitch, gap;
    bool straight;
};
const Spacing spacings[] = {{10, 10, false}, {5, 10, false}, {5, 5, false}, {10, 10, true}, {5, 5, true}};

// Rounds towards minus infinity to a multiple of 5, since plain integer division would round
// negative values up: 12 gives 10, and -7 gives -((7 + 4) / 5 * 5) = -10. ceilToGrid relies on
// this for its mirrored call, where 12 becomes -floorToGrid(-12) = 15.
int floorToGrid(int x) { return x >= 0 ? x / 5 * 5 : -((-x + 4) / 5 * 5); }
int ceilToGrid(int x) { return -floorToGrid(-x); }

// A level wire's span, and the signal it carries.
struct Level {
    // Signals run from right to left, so an output's span has its rail at the left end and the
    // output pin at the right; an input's span has the pin at the left end and the rail at the
    // right. meetAtRail depends on this.
    int y, left, right;
    int signal;
};

// A wire straight from an output to the one input it feeds, in the gap
// between two columns; slanted unless the two are level.
struct Slant {
    Point from, to;
};

// Everything one new element would occupy: its box and the wires that come with it. The members of
// one set are not tested against each other, so a gate's own wires may touch its own box.
struct Claims {
    std::vector<HitArea> boxes;
    std::vector<Level> levels;
    std::vector<Slant> slants;
};

// What is placed so far, for telling whether something new fits: no box
// on another, no level wire through a box, no two level wires along one
// another.
class Occupancy {
public:
    // Tests the new claims against what was taken before, in both directions: new boxes against
    // old boxes and wires, new wires against old ones. A level wire and a slant are not compared,
    // so those two may cross. It changes nothing; the caller follows a true result with take.
    bool fits(const Claims& c) const {
        for (const HitArea& b : c.boxes) {
            // Only the new box is widened, so the margin of 4 is counted once between two boxes,
            // not once for each.
            const HitArea wide{b.left - boxMargin, b.top - boxMargin, b.right + boxMargin, b.bottom + boxMargin};
            for (const HitArea& p : boxes)
                if (overlap(wide, p)) return false;
            for (const Level& l : levels)
                if (through(l, b)) return false;
        }
        for (const Level& l : c.levels) {
            for (const HitArea& p : boxes)
                if (through(l, p)) return false;
            for (const Level& m : levels)
                if (l.y == m.y && l.left <= m.right && m.left <= l.right && !meetAtRail(l, m)) return false;
        }
        for (const Slant& w : c.slants) {
            for (const HitArea& p : boxes)
                if (crosses(w, p)) return false;
            for (const Slant& v : slants)
                if (alongOneAnother(w, v)) return false;
        }
        for (const HitArea& b : c.boxes)
            for (const Slant& w : slants)
                if (crosses(w, b)) return false;
        return true;
    }

    // Records the claims without testing them, so a caller that needs the check calls fits first.
    void take(const Claims& c) {
        boxes.insert(boxes.end(), c.boxes.begin(), c.boxes.end());
        levels.insert(levels.end(), c.levels.begin(), c.levels.end());
        slants.insert(slants.end(), c.slants.begin(), c.slants.end());
    }

private:
    // An output and an input it feeds at the same height meet at the rail,
    // end to end.
    static bool meetAtRail(const Level& a, const Level& b) {
        // For example, an output's span from rail 300 to pin 340 and an input's span from pin 250
        // to rail 300 touch at 300 and are allowed for one signal. Two inputs of that signal at
        // the same height would both end at 300 and run over each other, so they are refused.
        return a.signal == b.signal && (a.left == b.right || a.right == b.left);
    }

    // The comparisons include equality: boxes that share just an edge count as overlapping.
    static bool overlap(const HitArea& a, const HitArea& b) {
        return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
    }
    static bool through(const Level& l, const HitArea& b) {
        return l.y >= b.top - levelMargin && l.y <= b.bottom + levelMargin && l.left <= b.right && b.left <= l.right;
    }

    // Whether the segment meets the box, by clipping it to the box's sides.
    static bool crosses(const Slant& w, const HitArea& b) {
        // The part of the segment inside the box is kept as the range t0 to t1, where 0 is its
        // start and 1 its end. Each of the four sides narrows the range, and the segment misses
        // the box when nothing is left.
        double t0 = 0, t1 = 1;
        const double dx = w.to.x - w.from.x, dy = w.to.y - w.from.y;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {double(w.from.x - b.left), double(b.right - w.from.x), double(w.from.y - b.top),
                             double(b.bottom - w.from.y)};
        for (int k = 0; k < 4; ++k) {
            // The segment runs parallel to this side, so there is no crossing point to divide for:
            // it lies outside the side throughout, or the side sets no limit.
            if (p[k] == 0) {
                if (q[k] < 0) return false;
                continue;
            }
            const double t = q[k] / p[k];
            if (p[k] < 0) t0 = std::max(t0, t);
            if (p[k] > 0) t1 = std::min(t1, t);
        }
        // Equality counts as meeting, so a segment that touches a corner is refused too.
        return t0 <= t1;
    }

    // Two segments on one line that share more than a point.
    static bool alongOneAnother(const Slant& a, const Slant& b) {
        // A zero cross product for both ends of b puts them on a's line. The dot product then
        // measures how far along a they lie, with 0 at a's start and its squared length at a's
        // end.
        const long ax = a.to.x - a.from.x, ay = a.to.y - a.from.y;
        const auto cross = [&](Point p) { return ax * (p.y - a.from.y) - ay * (p.x - a.from.x); };
        if (cross(b.from) != 0 || cross(b.to) != 0) return false;
        const auto along = [&](Point p) { return ax * (p.x - a.from.x) + ay * (p.y - a.from.y); };
        const long lo = std::min(along(b.from), along(b.to)), hi = std::max(along(b.from), along(b.to));
        // Strict comparisons let two segments that merely share an end point pass. With a from 0
        // to 100 and b starting at 100, lo equals the limit and the result is false.
        return hi > 0 && lo < ax * ax + ay * ay;
    }

    std::vector<HitArea> boxes;
    std::vector<Level> levels;
    std::vector<Slant> slants;
};

// Takes the first kind in the table with the role, and falls back to the connector so that there
// is a reference to return.
const KindInfo& kindWithRole(Role role) {
    for (const KindInfo& k : allKinds())
        if (k.role == role) return k;
    return kindOf(kindConnector);
}

// Also used for throwaway probes: an element made at (0, 0) tells by its pins and hit area how far
// it reaches from its own position. The pointer frees the probe, and callers that keep the element
// release it.
std::unique_ptr<Gate> element(int kind, int n, int x, int y) {
    Fields f;
    f.type = int16_t(kind);
    f.n = int16_t(n);
    f.place.ox = int16_t(x);
    f.place.oy = int16_t(y);
    return std::unique_ptr<Gate>(makeGate(f));
}

// The caller owns the returned pointer; emit passes it on to the circuit or deletes it.
Gate* wire(Point from, Point to) {
    Fields f;
    f.type = kindConnector;
    f.n = 1;
    f.place.startx = from.x;
    f.place.starty = from.y;
    f.place.endx = to.x;
    f.place.endy = to.y;
    return makeGate(f);
}

Point at(int x, int y) { return Point{int16_t(x), int16_t(y)}; }

// An input of a gate or an LED that a signal feeds.
struct Use {
    int gate;  // the gate's index, or -1 for an LED
    int pin;   // the gate's pin, or the LED's output index
};

// A port's word: the name it is given, or the position it takes.
struct PortWord {
    std::string name;
    int position = -1;
};

// Accepts a positional word of the port's own side or a usable name. For an input, S3 gives
// position 2, counted from 0, and leaves the name empty; L3 is refused because it reads as an LED.
bool readPortWord(const std::string& word, char side, PortWord& out, std::string& error) {
    out = PortWord();
    if (looksPositional(word)) {
        if (word[0] != side) {
            error = word + " reads as the position of " + (word[0] == 'S' ? "a switch" : "an LED") + "; " +
                    (side == 'S' ? "an input" : "an output") + " needs another name";
            return false;
        }
        out.position = std::stoi(word.substr(1)) - 1;
        return true;
    }
    if (!isValidName(word) || !nameUsable(word)) {
        error = word + " cannot name a switch or an LED (1 to 8 letters, digits or _, not digits alone)";
        return false;
    }
    out.name = word;
    return true;
}

// The screen position of each port: the ports named by position at theirs,
// the others in order in the places left.
bool slotsOf(const std::vector<PortWord>& words, const char* what, std::vector<int>& slots, std::string& error) {
    const int count = int(words.size());
    std::vector<bool> taken(std::size_t(count), false);
    slots.assign(words.size(), -1);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const int p = words[k].position;
        if (p < 0) continue;
        if (p >= count) {
            error = std::string(what == std::string("switch") ? "S" : "L") + std::to_string(p + 1) + " names " + what +
                    " " + std::to_string(p + 1) + ", but the circuit has " + std::to_string(count);
            return false;
        }
        taken[std::size_t(p)] = true;
        slots[k] = p;
    }
    int next = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (slots[k] >= 0) continue;
        while (taken[std::size_t(next)]) ++next;
        taken[std::size_t(next)] = true;
        slots[k] = next;
    }
    return true;
}

// The port in each screen position, from the position of each port.
std::vector<int> bySlot(const std::vector<int>& slots) {
    std::vector<int> order(slots.size());
    for (std::size_t k = 0; k < slots.size(); ++k) order[std::size_t(slots[k])] = int(k);
    return order;
}

// Holds one layout attempt at a time. What findUses and readPorts work out stays the same for all
// spacings; the rest is cleared by reset before each try. The port lists are appended to and never
// cleared, so run is meant to be called once for each object.
class Layout {
public:
    Layout(const GateNetwork& net, const BuildArea& area) : net(net), area(area) {}

    bool run(const BuildPorts& ports, BuiltCircuit& out, std::string& error) {
        findUses();
        if (!readPorts(ports, out.notes, error)) return false;
        if (switchOf.size() > std::size_t(maxSwitches) || net.outputs.size() > std::size_t(maxLeds)) {
            error = "a circuit holds at most " + std::to_string(maxSwitches) + " switches and " +
                    std::to_string(maxLeds) + " LEDs";
            return false;
        }
        // Each element is one, and every input it feeds takes a wire at least.
        int least = int(switchOf.size() + net.outputs.size());
        for (int sig = 0; sig < signals(); ++sig)
            least += int(uses[std::size_t(sig)].size()) + (used[std::size_t(sig)] && net.isGate(sig));
        if (least > maxElements) {
            error = "the circuit would need at least " + std::to_string(least) +
                    " elements, wires included; a circuit holds at most " + std::to_string(maxElements);
            return false;
        }
        // The roomiest spacing that takes the whole circuit.
        error = "the circuit does not fit on the screen: its columns of gates and wires are wider than the work area";
        std::string why;
        for (const Spacing& spacing : spacings) {
            reset();
            if (!placeColumns(spacing, 0)) continue;
            // The room left over goes between the columns, up to a point.
            const int room = std::min(maxSpread, leftOver / (2 * (columns + 1)));
            reset();
            placeColumns(spacing, room / 5 * 5);
            if (placeSwitches(why) && placeGates(why) && placeLeds(why)) {
                error.clear();
                return emit(out.circuit, error);
            }
            error = why;
        }
        return false;
    }

private:
    // Signals are numbered with the network's inputs first and the gates after them, so gate g
    // drives signal net.inputs + g. The vectors indexed by signal all use this numbering.
    int signals() const { return net.inputs + int(net.gates.size()); }

    // Works back from the outputs to find the signals that matter, then lists the pins each one
    // feeds, leaving out gates that reach no output.
    void findUses() {
        uses.assign(std::size_t(signals()), {});
        used.assign(std::size_t(signals()), false);
        for (std::size_t k = 0; k < net.outputs.size(); ++k) mark(net.outputs[k]);
        for (std::size_t k = 0; k < net.outputs.size(); ++k) uses[std::size_t(net.outputs[k])].push_back({-1, int(k)});
        for (std::size_t g = 0; g < net.gates.size(); ++g) {
            if (!used[std::size_t(net.inputs) + g]) continue;
            const std::vector<int>& args = net.gates[g].args;
            for (std::size_t p = 0; p < args.size(); ++p) uses[std::size_t(args[p])].push_back({int(g), int(p)});
        }
        // Inputs have depth 0 and a gate is one deeper than its deepest argument. One forward pass
        // is enough only if each gate's arguments come before it in the network. Unused gates get
        // a depth but do not add columns.
        level.assign(std::size_t(signals()), 0);
        columns = 0;
        for (std::size_t g = 0; g < net.gates.size(); ++g) {
            int deepest = 0;
            for (int a : net.gates[g].args) deepest = std::max(deepest, level[std::size_t(a)]);
            level[std::size_t(net.inputs) + g] = deepest + 1;
            if (used[std::size_t(net.inputs) + g]) columns = std::max(columns, deepest + 1);
        }
    }

    void mark(int s) {
        // Stopping at a signal already marked means each gate is expanded once, however many paths
        // lead to it.
        if (used[std::size_t(s)]) return;
        used[std::size_t(s)] = true;
        if (net.isGate(s))
            for (int a : net.gateOf(s).args) mark(a);
    }

    // Needs findUses first, since an input without effect gets a note instead of a switch. Its
    // name is then not checked either, and positions count just the switches that remain: with
    // three inputs of which one is unused, S3 is refused because the circuit has 2.
    bool readPorts(const BuildPorts& ports, std::vector<std::string>& notes, std::string& error) {
        std::vector<PortWord> inWords, outWords;
        for (int i = 0; i < net.inputs; ++i) {
            if (!used[std::size_t(i)]) {
                notes.push_back(ports.inputs[std::size_t(i)] +
                                " has no effect on any output: the circuit has no switch for it");
                continue;
            }
            inWords.emplace_back();
            if (!readPortWord(ports.inputs[std::size_t(i)], 'S', inWords.back(), error)) return false;
            switchOf.push_back(i);
        }
        for (const std::string& w : ports.outputs) {
            outWords.emplace_back();
            if (!readPortWord(w, 'L', outWords.back(), error)) return false;
        }
        if (!slotsOf(inWords, "switch", switchSlot, error) || !slotsOf(outWords, "LED", ledSlot, error)) return false;
        for (std::size_t k = 0; k < inWords.size(); ++k) switchName.push_back(inWords[k].name);
        for (std::size_t k = 0; k < outWords.size(); ++k) ledName.push_back(outWords[k].name);
        return true;
    }

    // Forgets everything that depends on the spacing, so nothing placed in a failed try can block
    // the next one.
    void reset() {
        occupancy = Occupancy();
        railX.assign(std::size_t(signals()), 0);
        straight.assign(std::size_t(signals()), false);
        signalY.assign(std::size_t(signals()), 0);
        outputPin.assign(std::size_t(signals()), Point{});
        gateAt.assign(net.gates.size(), Point{});
        ledY.assign(net.outputs.size(), 0);
        railsTaken.assign(std::size_t(columns) + 1, 0);
    }

    int longestName(const std::vector<std::string>& names) const {
        std::size_t n = 0;
        for (const std::string& s : names) n = std::max(n, s.size());
        return int(n) * area.letterWidth;
    }

    // The columns from the right: the switches, then for each depth a
    // channel of rails and the gates' column, and last the LEDs.
    bool placeColumns(const Spacing& spacing, int spread) {
        railPitch = spacing.pitch;
        // Must be settled before railsIn is asked, because a straight signal takes no rail and so
        // narrows its channel.
        for (int s = 0; s < signals(); ++s) straight[std::size_t(s)] = spacing.straight && feedsNextColumnOnly(s);
        const int between = spacing.gap + spread;
        const auto probe = element(kindWithRole(Role::input).code, 0, 0, 0);
        // Leaves room on the right for the switch itself or for the longest name beside it,
        // whichever reaches further.
        switchX = floorToGrid(area.right - edge / 2 - std::max(hitArea(*probe).right, 10 + longestName(switchName)));
        int right = switchX + probe->getO().x;
        firstRail.assign(std::size_t(columns) + 1, 0);
        pinX.assign(std::size_t(columns) + 1, 0);
        for (int c = 0; c <= columns; ++c) {
            if (c > 0) {
                pinX[std::size_t(c)] = right;
                // Reads the pin line set just above, through anchorX, so the two statements cannot
                // change places.
                right = columnLeft(c);
            }
            firstRail[std::size_t(c)] = right - between;
            right = firstRail[std::size_t(c)] - railPitch * std::max(0, railsIn(c) - 1) - between;
        }
        ledX = right;
        const auto lamp = element(kindWithRole(Role::output).code, 1, ledX, 0);
        leftOver = std::min(hitArea(*lamp).left, ledX - 17 - longestName(ledName)) - edge / 2;
        return leftOver >= 0;
    }

    int railsIn(int c) const {
        int n = 0;
        for (int s = 0; s < signals(); ++s)
            n += used[std::size_t(s)] && !straight[std::size_t(s)] && level[std::size_t(s)] == c;
        return n;
    }

    bool feedsNextColumnOnly(int s) const {
        if (uses[std::size_t(s)].size() != 1) return false;
        const Use& u = uses[std::size_t(s)].front();
        // An LED counts as standing in the column after the last gates. A signal that feeds two
        // pins of one gate has two uses and keeps its rail.
        const int consumer = u.gate < 0 ? columns + 1 : level[std::size_t(net.inputs + u.gate)];
        return consumer == level[std::size_t(s)] + 1;
    }

    // The wire into an input from signal s: level from its rail, or
    // straight from its output.
    void claimInput(int s, Point pin, Claims& claims) const {
        if (straight[std::size_t(s)])
            claims.slants.push_back({outputPin[std::size_t(s)], pin});
        else
            claims.levels.push_back({pin.y, pin.x, railX[std::size_t(s)], s});
    }

    // Where a gate of column c stands when its pins are on the column's
    // line, and the left end of the column.
    int anchorX(const NetGate& g, int c) const {
        // Gates of different kinds and sizes may have their pins at different distances from their
        // own position; subtracting that distance brings the first pin onto the column's line.
        const auto probe = element(g.kind, int(g.args.size()), 0, 0);
        return pinX[std::size_t(c)] - probe->inputPins().front().x;
    }

    int columnLeft(int c) const {
        int left = pinX[std::size_t(c)];
        for (std::size_t k = 0; k < net.gates.size(); ++k) {
            if (!used[std::size_t(net.inputs) + k] || level[std::size_t(net.inputs) + k] != c) continue;
            const auto g = element(net.gates[k].kind, int(net.gates[k].args.size()), anchorX(net.gates[k], c), 0);
            // Takes in the output pin as well as the box, so the channel of rails begins beyond
            // whichever reaches furthest left.
            left = std::min({left, int(g->getO().x), hitArea(*g).left});
        }
        return left;
    }

    // Gives out rails from right to left, each signal getting an x of its own in the channel next
    // to its column. That is why rails are not entered in Occupancy. railsIn has reserved as many
    // as will be asked for.
    int takeRail(int signal) {
        const int c = level[std::size_t(signal)];
        railX[std::size_t(signal)] = firstRail[std::size_t(c)] - railPitch * railsTaken[std::size_t(c)]++;
        return railX[std::size_t(signal)];
    }

    int top() const { return edge; }
    int bottom() const { return area.bottom - edge; }

    bool placeSwitches(std::string& error) {
        const int n = int(switchOf.size());
        // With 400 pixels of height and 8 switches, 400 / 9 is 44, rounded down to 40. The column
        // then spans 7 x 40 = 280 and is centred, leaving 60 above and below.
        int spacing = std::clamp((bottom() - top()) / (n + 1) / 5 * 5, 15, widestSwitchSpacing);
        while (spacing > 15 && top() + spacing * (n - 1) > bottom()) spacing -= 5;
        if (top() + spacing * (n - 1) > bottom()) {
            error = "the circuit does not fit on the screen: " + std::to_string(n) + " switches do not fit in a column";
            return false;
        }
        const std::vector<int> order = bySlot(switchSlot);
        for (int slot = 0; slot < n; ++slot) {
            const int k = order[std::size_t(slot)], s = switchOf[std::size_t(k)];
            // The column stands in the middle of the work area's height.
            const int y = floorToGrid((top() + bottom() - spacing * (n - 1)) / 2) + spacing * slot;
            const auto sw = element(kindWithRole(Role::input).code, 0, switchX, y);
            Claims c;
            c.boxes.push_back(hitArea(*sw));
            outputPin[std::size_t(s)] = sw->getO();
            signalY[std::size_t(s)] = y;
            if (!straight[std::size_t(s)]) c.levels.push_back({y, takeRail(s), sw->getO().x, s});
            // Taken without asking fits: the switches come first after reset, and their spacing is
            // what keeps them apart.
            occupancy.take(c);
        }
        return true;
    }

    // The y nearest `preferred` first, then further above and below.
    std::vector<int> candidates(int preferred, int lowest, int highest) const {
        std::vector<int> out;
        lowest = ceilToGrid(lowest);
        highest = floorToGrid(highest);
        if (lowest > highest) return out;
        preferred = std::clamp(floorToGrid(preferred), lowest, highest);
        for (int d = 0; preferred - d >= lowest || preferred + d <= highest; d += 5) {
            if (preferred + d <= highest) out.push_back(preferred + d);
            if (d && preferred - d >= lowest) out.push_back(preferred - d);
        }
        return out;
    }

    // A signal that feeds two pins counts twice and pulls the mean towards itself. All signals in
    // the list must have their height set already.
    int meanY(const std::vector<int>& signalsIn) const {
        int sum = 0;
        for (int s : signalsIn) sum += signalY[std::size_t(s)];
        return signalsIn.empty() ? top() : sum / int(signalsIn.size());
    }

    bool placeGates(std::string& error) {
        for (int c = 1; c <= columns; ++c) {
            std::vector<int> column;
            for (std::size_t k = 0; k < net.gates.size(); ++k)
                if (used[std::size_t(net.inputs) + k] && level[std::size_t(net.inputs) + k] == c)
                    column.push_back(int(k));
            // Gates are placed in the order of the mean height of what feeds them; the stable sort
            // keeps the network's order where two means are equal.
            std::stable_sort(column.begin(), column.end(), [&](int a, int b) {
                return meanY(net.gates[std::size_t(a)].args) < meanY(net.gates[std::size_t(b)].args);
            });
            for (int k : column)
                if (!placeGate(k, c, error)) return false;
        }
        return true;
    }

    bool placeGate(int k, int c, std::string& error) {
        const NetGate& g = net.gates[std::size_t(k)];
        const int s = net.inputs + k, x = anchorX(g, c);
        const auto probe = element(g.kind, int(g.args.size()), x, 0);
        const HitArea box = hitArea(*probe);
        // Looks at the next free rail without taking it, because the height may still be refused.
        // takeRail returns this same x once a place is found.
        const int rail = firstRail[std::size_t(c)] - railPitch * railsTaken[std::size_t(c)];
        // The probe stands at y = 0, so its box gives the reach above and below. With the top at
        // 10 and a box reaching 12 pixels up, the lowest y allowed is 10 + 12 = 22, moved to 25 on
        // the grid.
        for (int y : candidates(meanY(g.args), top() - box.top, bottom() - box.bottom)) {
            const auto e = element(g.kind, int(g.args.size()), x, y);
            Claims claims;
            claims.boxes.push_back(hitArea(*e));
            const std::vector<Point> pins = e->inputPins();
            for (std::size_t p = 0; p < pins.size(); ++p) claimInput(g.args[p], pins[p], claims);
            if (!straight[std::size_t(s)]) claims.levels.push_back({y, rail, e->getO().x, s});
            if (!occupancy.fits(claims)) continue;
            occupancy.take(claims);
            if (!straight[std::size_t(s)]) takeRail(s);
            gateAt[std::size_t(k)] = at(x, y);
            outputPin[std::size_t(s)] = e->getO();
            signalY[std::size_t(s)] = y;
            return true;
        }
        const std::string word = kindOf(g.kind).word;
        error = "the circuit does not fit on the screen: no place is left in column " + std::to_string(c) + " for " +
                (std::string("AEIOU").find(word[0]) != std::string::npos ? "an " : "a ") + word + " of " +
                std::to_string(g.args.size()) + " inputs";
        return false;
    }

    // Works down the screen in slot order, each LED as near as possible to the height of its
    // signal but at least lampSpacing below the one before. An LED pushed far down therefore
    // limits all that follow.
    bool placeLeds(std::string& error) {
        const int n = int(net.outputs.size());
        const std::vector<int> order = bySlot(ledSlot);
        int lowest = top();
        for (int slot = 0; slot < n; ++slot) {
            const int k = order[std::size_t(slot)], s = net.outputs[std::size_t(k)];
            const int nameLeft = ledX - 17 - int(ledName[std::size_t(k)].size()) * area.letterWidth;
            bool placed = false;
            for (int y : candidates(signalY[std::size_t(s)], lowest, bottom())) {
                const auto lamp = element(kindWithRole(Role::output).code, 1, ledX, y);
                Claims claims;
                HitArea box = hitArea(*lamp);
                // The name stands to the left of the LED, so the box is stretched over it to keep
                // other wires and boxes off the text.
                box.left = std::min(box.left, nameLeft);
                claims.boxes.push_back(box);
                claimInput(s, at(ledX, y), claims);
                if (!occupancy.fits(claims)) continue;
                occupancy.take(claims);
                ledY[std::size_t(k)] = y;
                lowest = y + lampSpacing;
                placed = true;
                break;
            }
            if (!placed) {
                error = "the circuit does not fit on the screen: no place is left for the LED of output " +
                        std::to_string(k + 1);
                return false;
            }
        }
        return true;
    }

    // The y of every input a signal feeds.
    std::vector<int> tapsOf(int s) const {
        std::vector<int> ys;
        for (const Use& u : uses[std::size_t(s)]) ys.push_back(tapAt(u).y);
        return ys;
    }

    // Finds a pin's place by making the gate again where it was put; valid once gates and LEDs are
    // placed.
    Point tapAt(const Use& u) const {
        if (u.gate < 0) return at(ledX, ledY[std::size_t(u.pin)]);
        const NetGate& g = net.gates[std::size_t(u.gate)];
        const Point a = gateAt[std::size_t(u.gate)];
        return element(g.kind, int(g.args.size()), a.x, a.y)->inputPins()[std::size_t(u.pin)];
    }

    // The output runs to its rail, the rail runs up and down from there to
    // every input it feeds, one wire between each two stops, and a level
    // wire goes from each stop to its input.
    void wiresOf(int s, std::vector<Gate*>& wires) const {
        if (straight[std::size_t(s)]) {
            wires.push_back(wire(outputPin[std::size_t(s)], tapAt(uses[std::size_t(s)].front())));
            return;
        }
        const int x = railX[std::size_t(s)], entry = signalY[std::size_t(s)];
        wires.push_back(wire(outputPin[std::size_t(s)], at(x, entry)));
        std::vector<int> above, below;
        for (int y : tapsOf(s)) (y < entry ? above : below).push_back(y);
        // Sorted so that both lists lead away from the entry point. With the entry at 100 and
        // inputs at 60, 80, 100 and 140, the rail pieces are 100 to 80, 80 to 60 and 100 to 140.
        std::sort(above.begin(), above.end(), std::greater<int>());
        std::sort(below.begin(), below.end());
        for (const std::vector<int>* side : {&above, &below}) {
            int from = entry;
            for (int y : *side) {
                // An input level with the output needs no piece of rail; without the test it would
                // add a wire of no length.
                if (y != from) wires.push_back(wire(at(x, from), at(x, y)));
                from = y;
            }
        }
        for (const Use& u : uses[std::size_t(s)]) {
            const Point pin = tapAt(u);
            wires.push_back(wire(at(x, pin.y), pin));
        }
    }

    // Makes the elements in a fixed order: switches from top to bottom, gates in network order,
    // LEDs in output order, then all wires. They are owned here until the circuit takes them.
    bool emit(Circuit& circuit, std::string& error) {
        std::vector<Gate*> elements;
        for (int k : bySlot(switchSlot)) {
            const int s = switchOf[std::size_t(k)];
            Gate* g = element(kindWithRole(Role::input).code, 0, switchX, signalY[std::size_t(s)]).release();
            g->name = switchName[std::size_t(k)];
            elements.push_back(g);
        }
        for (std::size_t k = 0; k < net.gates.size(); ++k)
            if (used[std::size_t(net.inputs) + k])
                elements.push_back(
                    element(net.gates[k].kind, int(net.gates[k].args.size()), gateAt[k].x, gateAt[k].y).release());
        for (std::size_t k = 0; k < net.outputs.size(); ++k) {
            Gate* g = element(kindWithRole(Role::output).code, 1, ledX, ledY[k]).release();
            g->name = ledName[k];
            elements.push_back(g);
        }
        for (int s = 0; s < signals(); ++s)
            if (used[std::size_t(s)]) wiresOf(s, elements);
        // The number of rail pieces depends on where the inputs ended up, so the exact total is
        // known only now. On failure the new elements are deleted and the caller's circuit is left
        // as it was.
        if (int(elements.size()) > maxElements) {
            error = "the circuit would need " + std::to_string(elements.size()) +
                    " elements; a circuit holds at most " + std::to_string(maxElements);
            for (Gate* g : elements) delete g;
            return false;
        }
        circuit.release();
        for (Gate* g : elements) circuit.append(g);
        // Comes after the last append, so that the connections are worked out with every element
        // and wire present.
        circuit.connect();
        return true;
    }

    // Kept as references, so both must outlive the Layout; buildCircuit uses it within a single
    // expression.
    const GateNetwork& net;
    const BuildArea& area;
    std::vector<std::vector<Use>> uses;
    std::vector<bool> used;
    std::vector<int> level;
    int columns = 0;
    std::vector<int> switchOf;  // the input of each switch, in input order
    std::vector<int> switchSlot, ledSlot;
    std::vector<std::string> switchName, ledName;

    Occupancy occupancy;
    int railPitch = 10, switchX = 0, ledX = 0, leftOver = 0;
    std::vector<int> firstRail, pinX, railsTaken;
    std::vector<int> railX, signalY;
    std::vector<bool> straight;  // the signal goes straight to its one input
    std::vector<Point> outputPin, gateAt;
    std::vector<int> ledY;
};

}  // namespace

// Returns false with a reason in error when the ports or the circuit do not fit the rules or the
// screen. The notes are replaced in any case, while the circuit changes only on success. The ports
// need one word for each input and each output of the network, in the same order.
bool buildCircuit(const GateNetwork& net, const BuildPorts& ports, const BuildArea& area, BuiltCircuit& out,
                  std::string& error) {
    out.notes.clear();
    return Layout(net, area).run(ports, out, error);
}
