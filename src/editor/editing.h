// The editing operations: connection inference with the work area's
// repaint, dragging an element, and the wire tool.
#pragma once

// The red work-area frame and its dot grid, drawn over what is there.
void drawFrameAndGrid();

// The viewport over the work area, clipping (1) or not (0); its origin stays
// the screen's top left.
void setWorkAreaViewport(int clip);

// Clears and repaints the work area, rebuilds every element's input list
// from the pin positions and marks each connection with a red square.
void rewire();

// Drags element i of the store on the 5-pixel grid while a button is held.
void fMove(int i);

// The wire tool: a press and a release in the work area make a wire when
// either point lies on a pin. Returns when the gesture is over.
void connector();
