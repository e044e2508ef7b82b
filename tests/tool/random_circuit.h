// Random loop-free circuits with the awkward cases in them: gates of every
// kind with open pins, several wires on one pin, chains of wires, wires fed
// by nothing, gates fed by nothing, LEDs on a gate's pin or at a wire's end.
#pragma once

#include "tool/sketch.h"

// With `secondPage`, XOR and XNOR gates among the others and a display at
// the end, some of its segments open and some fed twice.
Sketch randomCircuit(unsigned seed, int switches, bool secondPage = false);

// The same with every switch and LED named, in store order, some of the
// names keywords of Verilog or starting with a digit.
Sketch namedRandomCircuit(unsigned seed, int switches);
