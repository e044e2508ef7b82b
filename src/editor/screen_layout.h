// Where the editor's fixed screen puts things: the work area with its dot
// grid, the command buttons along the bottom edge, the palette column with
// its samples and highlight frames, and the status line.
//
// Every position is a formula of W and H, the largest pixel column and row
// (getmaxx() and getmaxy()). The editor takes them from the graphics library
// each time it draws (screenLayout()); the tool and the tests, which plan
// presses on the screen the platform shows, use standardLayout.
#pragma once

#include "digital/gate.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"

// A rectangle by its corner pixels, both included.
struct LayoutBox {
    int left, top, right, bottom;
};

constexpr Point layoutPoint(int x, int y) { return {int16_t(x), int16_t(y)}; }

constexpr int commandButtonCount = 5;  // Clear, Open, Save, Run, Stop
constexpr int runButtonIndex = 3;
constexpr int commandButtonWidth = 60;
constexpr int commandButtonHeight = 20;
constexpr int commandButtonColour = blue;
constexpr int gridStep = 10;
// The grid every position keeps to (near5's).
constexpr int gridSnap = 5;
constexpr int sampleCount = paletteRows;  // the samples of a palette page, one a row
constexpr int highlightColour = yellow;
constexpr int statusLampRadius = 5;
// Where a new element from the palette is placed: near the work area's top
// left corner, on the grid (moved right and down for one whose hit area
// would reach past the frame from there).
constexpr Point newElementSpot{30, 30};

struct ScreenLayout {
    int w, h;  // W and H

    // The work area, framed in red at (0, 0) to (W - 70, H - 30), with a dot
    // every gridStep pixels left of and above the frame's far edges.
    constexpr int workRight() const { return w - 70; }
    constexpr int workBottom() const { return h - 30; }
    constexpr bool inWorkArea(int x, int y) const { return x <= workRight() && y <= workBottom(); }

    // Command button i, side by side along the bottom edge; neighbours share
    // their vertical edge.
    constexpr int buttonLeft(int i) const { return 120 + commandButtonWidth * i; }
    constexpr int buttonTop() const { return h - commandButtonHeight; }
    constexpr LayoutBox button(int i) const {
        return {buttonLeft(i), buttonTop(), buttonLeft(i) + commandButtonWidth, buttonTop() + commandButtonHeight};
    }
    // The middle of button i, where a press on it is sure to land.
    constexpr Point buttonCentre(int i) const {
        return layoutPoint(buttonLeft(i) + commandButtonWidth / 2, buttonTop() + commandButtonHeight / 2);
    }

    // The palette column at the right edge, headed "GATES" on the first
    // page and "MORE" on the second. A press on the heading's part of the
    // column, above the first sample's frame, flips the page.
    constexpr LayoutBox paletteColumn() const { return {w - 60, 0, w, h}; }
    constexpr Point paletteHeading() const { return layoutPoint(w - 50, 20); }
    constexpr LayoutBox paletteHeadingArea() const { return {w - 60, 0, w, 50}; }

    // The samples lie one every 50 pixels down the column; the row of
    // sample i runs through y = 75 + 50 i.
    constexpr int sampleRow(int i) const { return 75 + 50 * i; }
    // Where the sample of a kind is anchored, in its row. The figures differ
    // in width, so each stands a little left or right to fit its frame. For
    // the wire sample, which is placed by its ends, the middle between them.
    Point sampleAnchor(int kind) const {
        const KindInfo& k = kindOf(kind);
        return layoutPoint(w + k.sampleX, sampleRow(k.row));
    }
    Point wireSampleStart() const { return layoutPoint(w - 45, sampleRow(kindOf(kindConnector).row) - 15); }
    Point wireSampleEnd() const { return layoutPoint(w - 15, sampleRow(kindOf(kindConnector).row) + 15); }
    // The frame that highlights the sample in row i while it is pressed.
    constexpr LayoutBox sampleFrame(int i) const { return {w - 59, 51 + 50 * i, w - 1, 99 + 50 * i}; }

    // The status line: the label, and the lamp that is red in edit mode and
    // green in run mode.
    constexpr Point statusLabel() const { return layoutPoint(0, h - 14); }
    constexpr Point statusLamp() const { return layoutPoint(60, h - 10); }
};

// The 640 x 480 screen the platform shows.
constexpr ScreenLayout standardLayout{screenWidth - 1, screenHeight - 1};

// The layout of the screen graphics mode is in now.
inline ScreenLayout screenLayout() { return {getmaxx(), getmaxy()}; }
