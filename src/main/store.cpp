#include "main/store.h"

#include <cassert>

#include "main/editor.h"

namespace {

// Closes the gap at position `at` of a side list and renumbers the side
// index of every remaining entry that sat above it.
template <typename T>
void removeFromList(T** list, int& count, int* index, int at, int kind) {
    Editor& ed = editor();
    for (int k = at; k + 1 < count; ++k) list[k] = list[k + 1];
    --count;
    for (int k = 0; k < ed.cktcount; ++k)
        if (ed.cktStore[k]->type == kind && index[k] > at) --index[k];
}

// Whether entry `at` of a side list is `g`.
template <typename T>
[[maybe_unused]] bool namesEntry(T* const* list, int count, int at, const Gate* g) {
    return at >= 0 && at < count && list[at] == g;
}

}  // namespace

bool storeHasRoom(int kind) {
    const Editor& ed = editor();
    if (ed.cktcount >= maxElements) return false;
    if (kind == kindLed && ed.ledcount >= maxLeds) return false;
    if (kind == kindSwitch && ed.switchcount >= maxSwitches) return false;
    return true;
}

void appendGate(Gate* e) {
    Editor& ed = editor();
    // The arrays have no room beyond their capacities; every caller asks
    // storeHasRoom first and tells the user when it is full.
    assert(e && storeHasRoom(e->type) && "appendGate called without room left");
    if (e->type == kindLed) {
        ed.ledindex[ed.cktcount] = ed.ledcount;
        ed.ledStore[ed.ledcount++] = static_cast<Led*>(e);
    } else if (e->type == kindSwitch) {
        ed.switchindex[ed.cktcount] = ed.switchcount;
        ed.switchStore[ed.switchcount++] = static_cast<Switch*>(e);
    }
    ed.cktStore[ed.cktcount++] = e;
}

void cktdelete(int n) {
    Editor& ed = editor();
    // The selection is -1 or a store index: every press clears it, and only
    // a press on an element sets it.
    assert(n >= -1 && n < ed.cktcount && "cktdelete given an index outside the store");
    if (n < 0 || n >= ed.cktcount) return;
    Gate* gone = ed.cktStore[n];
    int kind = gone->type;
    int listPos = kind == kindLed ? ed.ledindex[n] : kind == kindSwitch ? ed.switchindex[n] : -1;
    assert((kind != kindLed || namesEntry(ed.ledStore, ed.ledcount, listPos, gone)) &&
           "ledindex names the LED's own entry");
    assert((kind != kindSwitch || namesEntry(ed.switchStore, ed.switchcount, listPos, gone)) &&
           "switchindex names the switch's own entry");
    delete gone;
    for (int k = n; k + 1 < ed.cktcount; ++k) {
        ed.cktStore[k] = ed.cktStore[k + 1];
        ed.ledindex[k] = ed.ledindex[k + 1];
        ed.switchindex[k] = ed.switchindex[k + 1];
    }
    --ed.cktcount;
    if (kind == kindLed) removeFromList(ed.ledStore, ed.ledcount, ed.ledindex, listPos, kindLed);
    if (kind == kindSwitch) removeFromList(ed.switchStore, ed.switchcount, ed.switchindex, listPos, kindSwitch);
    ed.currGate = -1;
}

void releaseStore() {
    Editor& ed = editor();
    for (int k = 0; k < ed.cktcount; ++k) delete ed.cktStore[k];
    ed.cktcount = 0;
    ed.ledcount = 0;
    ed.switchcount = 0;
}
