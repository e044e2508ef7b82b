// The K key in edit mode: the places logicpad-tool check would name are
// ringed on the work area, until the next repaint takes the rings away, and
// a message box says in words what is wrong at one of them; each further K
// names the next.
#pragma once

#include "platform/vga_palette.h"

// The rings' colour: one that no element, no mark and no frame is drawn
// in, so that a ring stands out over any figure.
constexpr int ringColour = lightMagenta;

void markCheckedPlaces();

// One ring as the K key draws it, at (x, y) on the work area: the web
// page's exercise panel rings the place of a finding tapped there.
void ringPlace(int x, int y);
