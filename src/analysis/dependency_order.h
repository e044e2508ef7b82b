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

DependencyOrder dependencyOrder(const Ports& ports);

// How an element of a kind combines its input list, as its getOutput does:
// AND-combining from 1 or OR-combining from 0, then inverted or not.
struct Combining {
    bool andCombining, inverting;
};

inline Combining combiningOf(int type) {
    const KindInfo& k = kindOf(type);
    return Combining{k.andCombining, k.inverting};
}
