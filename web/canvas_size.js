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
// A touch key's size and the gap between keys, in CSS pixels (page.css
// holds the keys to them): they sit beside (or below) the canvas inside the
// viewport, in as many columns (or rows) as they need.
const keyWidth = 56;
const keyHeight = 44;
const keyGap = 4;
// The strip of tabs that opens the side panel on a touch screen held
// sideways (page.css gives it this height).
const tabsRoom = 48;
const panelWidth = 320;
let shown = { left: 0, top: 0, perPixel: 1 }; // where the canvas is, in CSS pixels
const fitted = [];

// Where the canvas is on the stage: its left and top in CSS pixels and how
// many CSS pixels a screen pixel takes.
export function whereShown() {
  return shown;
}

// The canvas keeps its own size of 640 x 480 CSS pixels in the layout and
// is placed and scaled by a transform, with the view of a pinch (VIEW:
// zoom, x, y in CSS pixels of the stage) over that. Layout rounds sizes and
// offsets to 1/64 of a CSS pixel, which at 3 device pixels a CSS pixel
// cannot hold a canvas of 1280 device pixels on whole ones; a transform is
// not rounded so.
let view = { zoom: 1, x: 0, y: 0 };
function place() {
  canvas.style.left = '0px';
  canvas.style.top = '0px';
  canvas.style.width = canvas.width + 'px';
  canvas.style.height = canvas.height + 'px';
  canvas.style.transformOrigin = '0 0';
  canvas.style.transform = `translate(${view.x}px, ${view.y}px) scale(${view.zoom}) ` +
    `translate(${shown.left}px, ${shown.top}px) scale(${shown.perPixel})`;
}

export function setView(zoomed) {
  view = zoomed;
  place();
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
// largest size that fits, and otherwise fits (to whole device pixels,
// below), as "fit" always does. SCALE is device pixels per screen pixel,
// WIDTH and HEIGHT CSS pixels.
// A fitted scale is taken down to a whole number of steps of 1/160 device
// pixel a screen pixel: 640 and 480 times it are then both whole (160 being
// the largest number that divides both), so the canvas sits on whole
// device pixels at any scale.
const scaleSteps = 160;
function canvasSize(w, h, ratio, choice) {
  const room = Math.min((w * ratio) / canvas.width, (h * ratio) / canvas.height);
  const most = Math.max(Math.floor(room * scaleSteps) / scaleSteps, 1 / scaleSteps);
  const whole = Math.floor(most);
  const scale = choice === 'sharp' && whole >= 1 && whole >= 0.75 * most ? whole : most;
  return { scale, sharp: scale === whole, width: (canvas.width * scale) / ratio, height: (canvas.height * scale) / ratio };
}

// The room the touch keys take beside a wide canvas whose room is LENGTH
// CSS pixels high (or below a tall one LENGTH wide): as many columns (or
// rows) of keys as they need there.
function keysRoomFor(length, wide) {
  const count = $('touch-keys').children.length;
  const along = wide ? keyHeight + keyGap : keyWidth + keyGap, across = wide ? keyWidth + keyGap : keyHeight + keyGap;
  const lines = Math.ceil(count / Math.max(1, Math.floor((length + keyGap) / along)));
  return lines * across + keyGap;
}

export function fit() {
  const ratio = window.devicePixelRatio || 1;
  const vw = document.documentElement.clientWidth, vh = window.innerHeight;
  const keys = coarse.matches;
  // The touch keys go beside a wide canvas and below a tall one.
  const wide = vw / vh >= canvas.width / canvas.height;
  const keysBeside = (h) => (keys && wide ? keysRoomFor(h, true) : 0);
  const keysUnder = (w) => (keys && !wide ? keysRoomFor(w, false) : 0);
  const room = (w, h) => canvasSize(Math.max(w - keysBeside(h), 1), Math.max(h - keysUnder(w), 1), ratio, sizeChoice());
  const beside = room(vw - panelWidth, vh), alone = room(vw, vh), underTabs = room(vw, vh - tabsRoom);
  // The panel goes below the canvas where beside it the canvas would be
  // less than three quarters of what it is on its own. On a touch screen
  // held sideways, below would be past the canvas, out of a finger's way:
  // there a strip of tabs under the canvas opens the panel over it, where
  // the panel would go below or would make the canvas smaller beside it.
  const below = beside.width < 0.75 * alone.width;
  const tabbed = keys && vw > vh && (below || underTabs.width > beside.width);
  const size = tabbed ? underTabs : below ? alone : beside;
  document.body.classList.toggle('below', below && !tabbed);
  document.body.classList.toggle('tabbed', tabbed);
  $('side-tabs').hidden = !tabbed;
  const stage = $('stage');
  const roomW = tabbed || below ? vw : vw - panelWidth;
  const roomH = tabbed ? vh - tabsRoom : vh;
  const besideRoom = keysBeside(roomH), underRoom = keysUnder(roomW);
  stage.style.height = below && !tabbed ? size.height + underRoom + 'px' : '';
  // Whole device pixels from the stage's corner, so that a sharp canvas
  // stays sharp.
  const centred = (room, length) => Math.max(0, Math.floor(((room - length) / 2) * ratio)) / ratio;
  const left = centred(roomW - besideRoom, size.width);
  const top = below && !tabbed ? 0 : centred(roomH - underRoom, size.height);
  shown = { left, top, perPixel: size.width / canvas.width };
  place();
  page.canvasScale = size.scale;
  // The keys in the middle of their room, from its top (or left) edge, in
  // as many columns (rows) as keysRoomFor made room for.
  const touchKeys = $('touch-keys');
  touchKeys.hidden = !keys;
  touchKeys.style.flexDirection = wide ? 'column' : 'row';
  touchKeys.style.left = (wide ? left + size.width + keyGap : left) + 'px';
  touchKeys.style.top = (wide ? 0 : top + size.height + keyGap) + 'px';
  touchKeys.style.maxHeight = wide ? roomH + 'px' : '';
  touchKeys.style.maxWidth = wide ? '' : size.width + 'px';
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
