// How large the 640 x 480 screen is shown in a room of w x h device
// pixels, one rule for every back end that shows it: the largest whole
// number of device pixels a screen pixel, as long as that fills at least
// three quarters of the largest size that fits, and otherwise that largest
// size exactly (a 1366 x 768 display shows the screen at 1.6, 1024 x 768).
// With `wholeOnly` always the whole number. In a room smaller than the
// screen, 1: a scale below 1 would drop whole rows and columns, and with
// them wires and pin stubs, so the screen is cut instead.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/framebuffer.h"

// At least this share of the largest fitting size for a whole number.
inline constexpr double wholeScaleShare = 0.75;

inline double screenScale(int w, int h, bool wholeOnly) {
    const double most = std::min(double(w) / screenWidth, double(h) / screenHeight);
    if (most < 1) return 1;
    const double whole = std::floor(most);
    return wholeOnly || whole >= wholeScaleShare * most ? whole : most;
}
