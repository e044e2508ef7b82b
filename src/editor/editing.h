// The editing operations: connection inference with the work area's
// repaint, dragging an element, and the wire tool.
#pragma once

class Gate;

// The red work-area frame and its dot grid, drawn over what is there.
void drawFrameAndGrid();

// The viewport over the work area, clipping (1) or not (0); its origin stays
// the screen's top left.
void setWorkAreaViewport(int clip);

// Clears and repaints the work area, rebuilds every element's input list
// from the pin positions and marks each connection with a red square. When
// something was drawn outside the frame since the last repaint, the rest
// of the screen is repainted first, so that no trace of it stays.
void rewire();

// Draws g where nothing clips the drawing: an element lying inside the frame
// is drawn within it (a name beside it never crosses the frame); one lying
// beyond the frame is painted whole, and noted as drawn outside.
void drawOnWorkArea(Gate& g);

// Drags element i of the store on the 5-pixel grid while a button is held.
void fMove(int i);

// The wire tool: a press and a release in the work area make a wire when
// either point lies on a pin, a line following the pointer between them.
// From the press on the sample (`fromSample`) the gesture begins with its
// release, which erases the sample's frame unless `keepFrame`. Returns when
// the gesture is over: false when it was abandoned by a press or release
// outside the work area.
bool connector(bool fromSample = true, bool keepFrame = false);

// The wire tool kept for one wire after another, each a step of its own,
// until a press outside the work area; the work area is repainted after
// each.
void connectorsOneAfterAnother();
