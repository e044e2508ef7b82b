// Two fingers pinch to zoom the canvas and move to pan it; one finger
// draws, as ever (the back end leaves two fingers to the page). Fit puts
// the canvas back as the size rule places it. The view is a CSS transform
// over the canvas's place (canvas_size.js), so the back end, which maps a
// touch through the canvas's box on the page, finds the right screen pixel
// under any view.
import { setView } from './canvas_size.js';

const canvas = document.getElementById('screen');
const closest = 1, farthest = 6; // the zoom, in times the fitted size

let view = { zoom: 1, x: 0, y: 0 }; // over the stage: translate(x, y) scale(zoom)
const fingers = new Map(); // pointerId -> { x, y } in page coordinates, while down
let pinch = null; // the view and the two fingers as the pinch began

function show() {
  setView(view);
}

const middle = (a, b) => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });
const apart = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);

function startPinch() {
  const [a, b] = [...fingers.values()];
  pinch = { view: { ...view }, middle: middle(a, b), apart: Math.max(apart(a, b), 1) };
}

// The point of the stage under the fingers' middle stays under it as they
// part or close, and follows the middle as it moves.
function followPinch() {
  const [a, b] = [...fingers.values()];
  const now = middle(a, b);
  const zoom = Math.min(Math.max((pinch.view.zoom * apart(a, b)) / pinch.apart, closest), farthest);
  const k = zoom / pinch.view.zoom;
  view = { zoom, x: now.x - k * (pinch.middle.x - pinch.view.x), y: now.y - k * (pinch.middle.y - pinch.view.y) };
  show();
}

function fingerAt(e) {
  const stage = document.getElementById('stage').getBoundingClientRect();
  return { x: e.clientX - stage.left, y: e.clientY - stage.top };
}

canvas.addEventListener('pointerdown', (e) => {
  if (e.pointerType !== 'touch') return;
  fingers.set(e.pointerId, fingerAt(e));
  if (fingers.size === 2) startPinch();
});
canvas.addEventListener('pointermove', (e) => {
  if (!fingers.has(e.pointerId)) return;
  fingers.set(e.pointerId, fingerAt(e));
  if (pinch && fingers.size === 2) followPinch();
});
for (const type of ['pointerup', 'pointercancel'])
  canvas.addEventListener(type, (e) => {
    fingers.delete(e.pointerId);
    if (fingers.size < 2) pinch = null;
  });

export function fitView() {
  view = { zoom: 1, x: 0, y: 0 };
  show();
}

document.getElementById('key-fit').addEventListener('click', fitView);
