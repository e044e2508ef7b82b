// What the page's browser tests and benchmark read of it, as
// window.logicpad: `state` ('starting', 'running', 'ended' or 'error'),
// `frames` (how many pictures the program has put on the canvas) and
// `firstFrameAt` (when the first came), `canvasScale` (device pixels per
// screen pixel), `waiting` (what a dialog waits for), and testThrow and
// testQuit, the tests' ways to make the program fail or end.
import { program } from './contract.js';

export const page = (window.logicpad = {
  state: 'starting',
  frames: 0,
  testThrow() {
    program.throwAtNextPoll();
  },
  // The program ended as a closed tab ends it (Esc does not, in a page).
  testQuit() {
    program.quit();
  },
});

// A picture went up on the canvas.
export function framePresented() {
  if (page.frames++ === 0) page.firstFrameAt = performance.now();
}
