// Adding and removing elements of the circuit store.
#pragma once

#include "digital/gate.h"

// Whether an element of this kind still fits: 200 elements in all, of them
// at most 100 LEDs and 100 switches.
bool storeHasRoom(int kind);

// Appends e as the last element in store order, an LED also to the LED list
// and a switch to the switch list. The caller has checked storeHasRoom.
void appendGate(Gate* e);

// Removes the element at store index n (nothing for -1) and clears the
// selection.
void cktdelete(int n);

// Releases every stored element and empties the lists.
void releaseStore();
