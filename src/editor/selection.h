// Several elements at once: the selection rectangle, the group that moves,
// is deleted and is copied together, and the wires that come along when
// Shift is held as a drag starts.
#pragma once

#include <vector>

#include "platform/vga_palette.h"

// The colour of the selection rectangle and of the marks around selected
// elements: one the element figures and the screen never use.
constexpr int selectionColour = white;
// How far a paste lands from what was copied (or from the last paste), in
// pixels on each axis: four steps of the 5-pixel grid. A paste that would
// leave the work area goes back to the top left corner instead.
constexpr int pasteOffset = 20;

// Marks each element of the selection with a frame around its hit area.
void drawSelectionMarks();

// Ends the selection at a press. Returns the group it held, so that a press
// on one of its elements can still drag them all; the marks are gone from
// the screen afterwards.
std::vector<int> dropSelection();

// A press in edit mode at (mx, my), which selects and drags: the newest
// element under it (and with it the whole group when it belongs to
// `group`); on an empty place of the work area a drag draws the selection
// rectangle instead. Returns once the buttons are released.
void pressInWorkArea(int mx, int my, const std::vector<int>& group);

// The keys' actions on the group; each redraws the work area.
void deleteSelection();
void selectAll();
void copySelection();
void pasteClipboard();
