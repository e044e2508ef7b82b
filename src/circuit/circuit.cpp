#include "circuit/circuit.h"

#include <algorithm>
#include <cassert>
#include <map>

namespace {

// Closes the gap at position `at` of a side list and renumbers the side
// index of every remaining entry of that kind that sat above it.
template <typename T>
void removeFromList(Circuit& c, T** list, int& count, int* index, int at, Role role) {
    for (int k = at; k + 1 < count; ++k) list[k] = list[k + 1];
    --count;
    for (int k = 0; k < c.cktcount; ++k)
        if (c.cktStore[k]->kind().role == role && index[k] > at) --index[k];
}

// Whether entry `at` of a side list is `g`.
template <typename T>
[[maybe_unused]] bool namesEntry(T* const* list, int count, int at, const Gate* g) {
    return at >= 0 && at < count && list[at] == g;
}

}  // namespace

Circuit::~Circuit() { release(); }

Circuit::Circuit(const Circuit& other) { copyFrom(other); }

Circuit& Circuit::operator=(const Circuit& other) {
    if (this != &other) {
        release();
        copyFrom(other);
    }
    return *this;
}

Circuit::Circuit(Circuit&& other) noexcept { takeFrom(other); }

Circuit& Circuit::operator=(Circuit&& other) noexcept {
    if (this != &other) {
        release();
        takeFrom(other);
    }
    return *this;
}

void Circuit::copyFrom(const Circuit& other) {
    std::map<const Gate*, Gate*> copyOf;
    for (int k = 0; k < other.cktcount; ++k) {
        Gate* g = copyGate(*other.cktStore[k]);
        copyOf[other.cktStore[k]] = g;
        append(g);
    }
    for (int k = 0; k < cktcount; ++k) {
        const Gate& from = *other.cktStore[k];
        Gate& to = *cktStore[k];
        to.resetConn();
        for (int i = 0; i < from.count; ++i) to.setInput(copyOf.at(from.input[i]), from.inputPin[i]);
    }
}

void Circuit::takeFrom(Circuit& other) {
    std::copy(other.cktStore, other.cktStore + other.cktcount, cktStore);
    std::copy(other.ledStore, other.ledStore + other.ledcount, ledStore);
    std::copy(other.switchStore, other.switchStore + other.switchcount, switchStore);
    std::copy(other.ledindex, other.ledindex + other.cktcount, ledindex);
    std::copy(other.switchindex, other.switchindex + other.cktcount, switchindex);
    cktcount = other.cktcount;
    ledcount = other.ledcount;
    switchcount = other.switchcount;
    // The elements are ours now; the emptied circuit releases nothing.
    other.cktcount = other.ledcount = other.switchcount = 0;
}

bool Circuit::operator==(const Circuit& other) const {
    if (cktcount != other.cktcount) return false;
    for (int k = 0; k < cktcount; ++k)
        if (!sameRecord(*cktStore[k], *other.cktStore[k])) return false;
    return true;
}

bool Circuit::hasRoom(int kind) const {
    if (cktcount >= maxElements) return false;
    const Role role = kindOf(kind).role;
    if (role == Role::output && ledcount >= maxLeds) return false;
    if (role == Role::input && switchcount >= maxSwitches) return false;
    return true;
}

void Circuit::append(Gate* e) {
    // The arrays have no room beyond their capacities; every caller asks
    // hasRoom first and tells the user when it is full.
    assert(e && hasRoom(e->type) && "append called without room left");
    const Role role = e->kind().role;
    if (role == Role::output) {
        ledindex[cktcount] = ledcount;
        ledStore[ledcount++] = static_cast<Led*>(e);
    } else if (role == Role::input) {
        switchindex[cktcount] = switchcount;
        switchStore[switchcount++] = static_cast<Switch*>(e);
    }
    cktStore[cktcount++] = e;
}

void Circuit::cktdelete(int n) {
    // The selection is -1 or a store index: every press clears it, and only
    // a press on an element sets it.
    assert(n >= -1 && n < cktcount && "cktdelete given an index outside the store");
    if (n < 0 || n >= cktcount) return;
    Gate* gone = cktStore[n];
    const Role role = gone->kind().role;
    const bool lamp = role == Role::output, hand = role == Role::input;
    int listPos = lamp ? ledindex[n] : hand ? switchindex[n] : -1;
    assert((!lamp || namesEntry(ledStore, ledcount, listPos, gone)) && "ledindex names the LED's own entry");
    assert((!hand || namesEntry(switchStore, switchcount, listPos, gone)) &&
           "switchindex names the switch's own entry");
    delete gone;
    for (int k = n; k + 1 < cktcount; ++k) {
        cktStore[k] = cktStore[k + 1];
        ledindex[k] = ledindex[k + 1];
        switchindex[k] = switchindex[k + 1];
    }
    --cktcount;
    if (lamp) removeFromList(*this, ledStore, ledcount, ledindex, listPos, role);
    if (hand) removeFromList(*this, switchStore, switchcount, switchindex, listPos, role);
}

void Circuit::release() {
    for (int k = 0; k < cktcount; ++k) delete cktStore[k];
    cktcount = 0;
    ledcount = 0;
    switchcount = 0;
}

void Circuit::connect(const std::function<void(Point)>& connected) {
    // Every pair is tried, so each output pin is found once, not once a pair.
    Point outputPin[maxElements];
    for (int j = 0; j < cktcount; ++j) outputPin[j] = cktStore[j]->getO();
    for (int i = 0; i < cktcount; ++i) {
        Gate* in = cktStore[i];
        in->resetConn();
        for (int j = 0; j < cktcount; ++j) {
            if (j == i) continue;
            const Point p = outputPin[j];
            const int pin = in->inputPinAt(p);
            if (pin < 0) continue;
            in->setInput(cktStore[j], pin);
            if (connected) connected(p);
        }
    }
}
