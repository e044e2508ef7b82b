// Planning the presses that set the switches in run mode.
//
// A press toggles every switch whose square holds the point, so switches
// that overlap cannot always be set one by one. The plan is worked out over
// the switches' own hit test: each distinct set of switches that one point
// can reach is a candidate, and the presses are the candidates whose toggles
// add up (modulo 2) to what must change. A switch's anchor is offered first,
// so switches that stand apart are each pressed once at their anchor.
#pragma once

#include <string>
#include <vector>

#include "analysis/ports.h"
#include "digital/gate.h"

// The points to press, in order, so that switches that were all off and
// then saw a press at `first` (the press on Run) end up as `target` (0 or 1
// per switch in name order). Presses never land on a command button other
// than Run. False
// when no presses reach `target`.
bool planPresses(const Ports& ports, const std::vector<char>& target, Point first, std::vector<Point>& presses);
