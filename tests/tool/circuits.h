// The small circuits the tool's tests share.
#pragma once

#include "tool/sketch.h"

// S1 a, S2 b; L1 a xor b, L2 a and b.
Sketch halfAdder();
// S1 a, S2 b; L(k+1) lit when 2a + b = k. Built with a NOR, NOTs, an AND
// with an open pin and a one-pin AND fed by two wires.
Sketch decoder();
// NOR latch: S1 set, S2 reset; L1 Q, L2 not Q. `qLedFirst` says whether Q's
// LED comes first in the LED list (it is always L1 by position).
Sketch norLatch(bool qLedFirst);
// Three NOT gates in a ring with L1 on it, and S1 driving L2 directly.
Sketch notRing();
