// What the LEDs depend on, in an order where every element comes after the
// elements that feed it, following the input lists that rewire built.
#pragma once

#include <vector>

#include "analysis/ports.h"

struct DependencyOrder {
    std::vector<const Gate*> elements;  // sources first; the LEDs among them
    // Set when an LED depends on a feedback loop: one element of the loop,
    // a gate rather than a wire where the loop has one. `elements` is then
    // incomplete.
    const Gate* loopElement = nullptr;
};

// With `throughFlipFlops` a flip-flop is a source, as a switch is (its Q
// changes only at an edge, so a loop through it is no feedback loop), and
// what feeds its pins follows after what the LEDs depend on; without it
// the walk goes through a flip-flop as through a gate.
DependencyOrder dependencyOrder(const Ports& ports, bool throughFlipFlops = false);

// How an element of a kind combines its input list, as its getOutput does:
// AND-combining from 1 or OR-combining from 0, then inverted or not.
struct Combining {
    bool andCombining, inverting;
};

inline Combining combiningOf(int type) {
    const KindInfo& k = kindOf(type);
    return Combining{k.andCombining, k.inverting};
}
