// The circuit as a value: the placed elements in creation order, with the
// LED and switch lists that pick out the outputs and inputs for run mode.
//
// The editor owns one; logicpad-tool's commands and the grader are handed
// one. A copy is a deep one (its elements are its own, their input lists
// pointing among them), so a snapshot can be kept and put back whole.
#pragma once

#include <functional>
#include <string>

#include "digital/gate.h"

// The capacities of the store: 200 elements in all, of them at most 100
// LEDs and 100 switches (a display is one entry of the LED list, a clock one
// of the switch list). A gate's 1 to 20 inputs are the kinds' (kinds.h).
constexpr int maxElements = 200;
constexpr int maxLeds = 100;
constexpr int maxSwitches = 100;

class Circuit {
public:
    Circuit() = default;
    ~Circuit();
    Circuit(const Circuit& other);
    Circuit& operator=(const Circuit& other);
    Circuit(Circuit&& other) noexcept;
    Circuit& operator=(Circuit&& other) noexcept;

    // The same elements in the same order: kind, anchor, number of inputs,
    // a wire's ends and a port's name, which is all a circuit file holds. What a run has
    // left in them (values, visited markers) and the input lists, which
    // follow from the positions, are not compared.
    bool operator==(const Circuit& other) const;

    // Whether an element of this kind still fits.
    bool hasRoom(int kind) const;

    // Appends e, which the circuit then owns, as the last element in store
    // order, an LED also to the LED list and a switch to the switch list.
    // The caller has checked hasRoom.
    void append(Gate* e);

    // Removes and releases the element at store index n (nothing for -1).
    void cktdelete(int n);

    // Releases every element and empties the lists.
    void release();

    // Rebuilds every element's input list from the pin positions: a receiver
    // takes another element as input exactly when that one's output pin lies
    // on one of its input pins. Receivers and sources are both walked in
    // store order, so each input list comes out in store order of its
    // sources. `connected`, when given, hears the point of each connection.
    void connect(const std::function<void(Point)>& connected = nullptr);

    Gate* cktStore[maxElements] = {};
    int cktcount = 0;
    Led* ledStore[maxLeds] = {};
    int ledcount = 0;
    int ledindex[maxElements] = {};
    Switch* switchStore[maxSwitches] = {};
    int switchcount = 0;
    int switchindex[maxElements] = {};

private:
    void copyFrom(const Circuit& other);
    void takeFrom(Circuit& other);
};
