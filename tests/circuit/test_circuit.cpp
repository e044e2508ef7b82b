// The circuit as a value: copied deep, compared by its records, and put
// back whole from a copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/circuit_text.h"

namespace {

// Builds one small wired circuit by hand and checks that copying, assigning and moving it keep its
// elements, lists and connections, and that equality follows the text records. The builders make
// raw elements, which buildSmall appends in a fixed order and then connects. The tests reach
// elements by that store order, so reordering the appends breaks their indices. Pointers can't
// match between two circuits, so wiring turns them into store indices that can be compared.
Gate* placed(int kind, int n, int x, int y) {
    Gate* g = makeGate(kind, n);
    g->setPosition(x, y);
    return g;
}

// The cast is unchecked and holds only because kindConnector is the kind asked for. The ends
// matter to connect: the wire in buildSmall starts at 285, 100 to meet the first switch and ends
// at 250, 100 to meet the NOT.
Connector* wire(int x1, int y1, int x2, int y2) {
    auto* c = static_cast<Connector*>(makeGate(kindConnector, 1));
    c->setIn(x1, y1);
    c->setOut(x2, y2);
    return c;
}

// A switch feeding a NOT through a wire, the NOT lighting an LED, and a
// second switch and LED apart: every list and side index has entries.
void buildSmall(Circuit& c) {
    c.append(placed(kindSwitch, 0, 300, 100));
    c.append(wire(285, 100, 250, 100));
    c.append(placed(kindNot, 1, 235, 100));
    c.append(placed(kindLed, 1, 225, 100));
    c.append(placed(kindSwitch, 0, 300, 200));
    c.append(placed(kindLed, 1, 100, 200));
    c.connect();
}

// The store index of every element's sources, and the lists, as indices.
std::vector<std::vector<int>> wiring(const Circuit& c) {
    auto indexOf = [&c](const Gate* g) {
        for (int k = 0; k < c.cktcount; ++k)
            if (c.cktStore[k] == g) return k;
        // A source outside this circuit's own store becomes -1, so a copy still pointing into its
        // original can't pass for well wired.
        return -1;
    };
    // One entry per element comes first; for buildSmall, entries 1 to 3 are {0}, {1} and {2}, the
    // chain from switch to LED.
    std::vector<std::vector<int>> w;
    for (int k = 0; k < c.cktcount; ++k) {
        std::vector<int> from;
        for (int i = 0; i < c.cktStore[k]->count; ++i) from.push_back(indexOf(c.cktStore[k]->input[i]));
        w.push_back(from);
    }
    std::vector<int> leds, switches, ledSide, switchSide;
    for (int i = 0; i < c.ledcount; ++i) leds.push_back(indexOf(c.ledStore[i]));
    for (int i = 0; i < c.switchcount; ++i) switches.push_back(indexOf(c.switchStore[i]));
    for (int k = 0; k < c.cktcount; ++k) {
        // Side indexes are read only at positions holding the matching kind, so entries for other
        // kinds can't affect the comparison.
        if (c.cktStore[k]->type == kindLed) ledSide.push_back(c.ledindex[k]);
        if (c.cktStore[k]->type == kindSwitch) switchSide.push_back(c.switchindex[k]);
    }
    w.insert(w.end(), {leds, switches, ledSide, switchSide});
    return w;
}

// Compares addresses across all pairs, so an element shared at a different index is found too.
bool sharesAnElement(const Circuit& a, const Circuit& b) {
    for (int i = 0; i < a.cktcount; ++i)
        for (int j = 0; j < b.cktcount; ++j)
            if (a.cktStore[i] == b.cktStore[j]) return true;
    return false;
}

TEST(Circuit, ACopyIsEqualDeepAndWiredAmongItsOwnElements) {
    Circuit original;
    buildSmall(original);
    ASSERT_EQ(original.cktStore[1]->count, 1) << "the wire is fed by the switch";
    ASSERT_EQ(original.cktStore[2]->count, 1) << "the NOT is fed by the wire";
    ASSERT_EQ(original.cktStore[3]->count, 1) << "the LED is fed by the NOT";
    Circuit copy = original;
    EXPECT_TRUE(copy == original);
    EXPECT_FALSE(sharesAnElement(copy, original));
    EXPECT_EQ(wiring(copy), wiring(original));
    EXPECT_EQ(circuitRecords(copy), circuitRecords(original));
    // The copy's inputs point into the copy: changing it leaves the original.
    copy.cktStore[0]->value = 1;
    // Walks back from the NOT through the wire to the switch; no evaluation pass is needed to see
    // the new value.
    EXPECT_EQ(copy.cktStore[2]->input[0]->input[0]->getOutput(), 1);
    EXPECT_EQ(original.cktStore[0]->value, 0);
    copy.cktdelete(0);
    EXPECT_EQ(original.cktcount, 6);
    EXPECT_EQ(original.switchcount, 2);
}

TEST(Circuit, ASnapshotPutBackRestoresTheRecordsListsAndConnections) {
    Circuit live;
    buildSmall(live);
    const Circuit snapshot = live;
    // Taken before any change, so the later checks don't rest on operator== or on the snapshot
    // alone.
    const std::string records = circuitRecords(live);
    const auto wired = wiring(live);
    // Change it every way the editor does: delete, move, append.
    live.cktdelete(1);
    // This index counts in the store as the deletion before it left it, not as buildSmall filled
    // it.
    live.cktdelete(2);
    live.cktStore[0]->setPosition(400, 40);
    live.append(placed(kindAnd, 3, 50, 50));
    live.connect();
    ASSERT_FALSE(live == snapshot);
    // Assigns over a circuit that already holds elements, unlike the copy construction in the test
    // above.
    live = snapshot;
    EXPECT_TRUE(live == snapshot);
    EXPECT_EQ(circuitRecords(live), records);
    EXPECT_EQ(wiring(live), wired);
    EXPECT_FALSE(sharesAnElement(live, snapshot));
    // Moved away, the value hands its elements over whole.
    Circuit moved = std::move(live);
    EXPECT_EQ(live.cktcount, 0);
    EXPECT_EQ(wiring(moved), wired);
}

struct Difference {
    const char* name;
    std::function<void(Circuit&)> change;
    // The expected answer for both operator== and the records, which must agree.
    bool differs;
};

TEST(Circuit, ComparesWhatAFileHoldsAndNothingElse) {
    const Difference cases[] = {
        {"an anchor", [](Circuit& c) { c.cktStore[3]->setPosition(225, 105); }, true},
        {"a wire's end", [](Circuit& c) { static_cast<Connector*>(c.cktStore[1])->setOut(250, 105); }, true},
        {"a wire's start", [](Circuit& c) { static_cast<Connector*>(c.cktStore[1])->setIn(290, 100); }, true},
        {"one element fewer", [](Circuit& c) { c.cktdelete(5); }, true},
        {"one more", [](Circuit& c) { c.append(placed(kindNand, 2, 10, 10)); }, true},
        {"the same elements in another order",
         [](Circuit& c) {
             // Removes the second switch and appends an identical one, so the same records remain
             // but the switch now follows the last LED.
             c.cktdelete(4);
             c.append(placed(kindSwitch, 0, 300, 200));
         },
         true},
        {"a switch turned on", [](Circuit& c) { c.cktStore[4]->value = 1; }, false},
        {"connections forgotten", [](Circuit& c) { c.cktStore[2]->resetConn(); }, false},
    };
    for (const Difference& d : cases) {
        SCOPED_TRACE(d.name);
        // Fresh circuits for each case keep one change from leaking into the next.
        Circuit a, b;
        buildSmall(a);
        buildSmall(b);
        ASSERT_TRUE(a == b);
        d.change(b);
        EXPECT_EQ(!(a == b), d.differs);
        EXPECT_EQ(circuitRecords(a) != circuitRecords(b), d.differs) << "the records agree with the comparison";
    }
    // Same kind and anchor, so only the input counts, 2 and 3, can tell them apart.
    Circuit two, three;
    two.append(placed(kindAnd, 2, 50, 50));
    three.append(placed(kindAnd, 3, 50, 50));
    EXPECT_FALSE(two == three) << "a gate's number of inputs";
}

}  // namespace
