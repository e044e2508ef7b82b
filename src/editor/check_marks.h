// The K key in edit mode: the places logicpad-tool check would name are
// ringed on the work area, until the next repaint takes the rings away, and
// a message box says how many there are.
#pragma once

void markCheckedPlaces();

// One ring as the K key draws it, at (x, y) on the work area: the web
// page's exercise panel rings the place of a finding tapped there.
void ringPlace(int x, int y);
