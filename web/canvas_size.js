// The canvas as large as the room allows, with the touch keys beside or
// below it and the side panel beside or below both; the choice between
// "sharp" and "fit", kept by the browser.
import { page } from './page_state.js';

const $ = (id) => document.getElementById(id);
const canvas = $('screen');

const sizeKey = 'logicpad.size';
// A device whose main pointer is a finger: it gets the touch keys, and a
// dialog's answer field takes the focus at once.
export const coarse = window.matchMedia('(pointer: coarse)');
// How many CSS pixels the touch keys take beside or below the canvas.
const keysRoom = 64;
const panelWidth = 320;
let shown = { left: 0, top: 0, perPixel: 1 }; // where the canvas is, in CSS pixels
const fitted = [];

// Where the canvas is on the stage: its left and top in CSS pixels and how
// many CSS pixels a screen pixel takes.
export function whereShown() {
  return shown;
}

// LISTENER is called at the end of every fit, to place what goes on the
// canvas.
export function whenFitted(listener) {
  fitted.push(listener);
}

function sizeChoice() {
  try { return localStorage.getItem(sizeKey) === 'fit' ? 'fit' : 'sharp'; } catch (e) { return 'sharp'; }
}

// The canvas in a room of W x H CSS pixels at RATIO device pixels per CSS
// pixel: "sharp" takes the largest whole number of device pixels per
// screen pixel as long as that fills at least three quarters of the
// largest size that fits, and otherwise fits exactly, as "fit" always
// does. SCALE is device pixels per screen pixel, WIDTH and HEIGHT CSS
// pixels.
function canvasSize(w, h, ratio, choice) {
  const most = Math.max(Math.min((w * ratio) / canvas.width, (h * ratio) / canvas.height), 0.01);
  const whole = Math.floor(most);
  const scale = choice === 'sharp' && whole >= 1 && whole >= 0.75 * most ? whole : most;
  return { scale, sharp: scale === whole, width: (canvas.width * scale) / ratio, height: (canvas.height * scale) / ratio };
}

export function fit() {
  const ratio = window.devicePixelRatio || 1;
  const vw = document.documentElement.clientWidth, vh = window.innerHeight;
  const keys = coarse.matches;
  // The touch keys go beside a wide canvas and below a tall one.
  const wide = vw / vh >= canvas.width / canvas.height;
  const room = (w, h) => canvasSize(Math.max(w - (keys && wide ? keysRoom : 0), 1),
    Math.max(h - (keys && !wide ? keysRoom : 0), 1), ratio, sizeChoice());
  const beside = room(vw - panelWidth, vh), alone = room(vw, vh);
  // The panel goes below the canvas where beside it the canvas would be
  // less than three quarters of what it is on its own.
  const below = beside.width < 0.75 * alone.width;
  document.body.classList.toggle('below', below);
  const size = below ? alone : beside;
  const stage = $('stage');
  stage.style.height = below ? size.height + (keys && !wide ? keysRoom : 0) + 'px' : '';
  const roomW = (below ? vw : vw - panelWidth) - (keys && wide ? keysRoom : 0);
  const roomH = below ? size.height : vh - (keys && !wide ? keysRoom : 0);
  // Whole device pixels from the stage's corner, so that a sharp canvas
  // stays sharp.
  const left = Math.max(0, Math.floor(((roomW - size.width) / 2) * ratio)) / ratio;
  const top = Math.max(0, Math.floor(((roomH - size.height) / 2) * ratio)) / ratio;
  canvas.style.width = size.width + 'px';
  canvas.style.height = size.height + 'px';
  canvas.style.left = left + 'px';
  canvas.style.top = top + 'px';
  shown = { left, top, perPixel: size.width / canvas.width };
  page.canvasScale = size.scale;
  const touchKeys = $('touch-keys');
  touchKeys.hidden = !keys;
  touchKeys.style.flexDirection = wide ? 'column' : 'row';
  touchKeys.style.left = (wide ? left + size.width + 8 : left) + 'px';
  touchKeys.style.top = (wide ? top : top + size.height + 8) + 'px';
  $('turn-hint').hidden = !(keys && vh > vw && vw < canvas.width);
  for (const listener of fitted) listener();
}
window.addEventListener('resize', fit);
coarse.addEventListener('change', fit);
if (window.ResizeObserver) new ResizeObserver(fit).observe(document.documentElement);

for (const radio of document.querySelectorAll('#size input')) {
  radio.checked = radio.value === sizeChoice();
  radio.addEventListener('change', () => {
    try { localStorage.setItem(sizeKey, radio.value); } catch (e) { /* not kept: still applied */ }
    fit();
  });
}
