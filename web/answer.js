// Answering a dialog without a keyboard: the text field with OK and Cancel
// just below the dialog's box while a dialog waits, the touch keys beside
// the canvas, and a touch on the canvas while a dialog waits.
import { program } from './contract.js';
import { page } from './page_state.js';
import { coarse, whereShown, whenFitted } from './canvas_size.js';

const $ = (id) => document.getElementById(id);
const canvas = $('screen');

// What the program's dialog waits for ({ kind: 'none' | 'line' | 'digits'
// | 'anyKey' | 'yesNo', the field x, y, w, h in screen pixels, most,
// text }). The
// page only types into the program: what the dialog takes and shows is
// the dialog's own, and the field shows what the dialog holds.
let waiting = { kind: 'none' };
const answer = $('answer');
const answerText = $('answer-text');
let typed = ''; // the field's text as the program was last given it

const key = (name) => program.key(name);

function placeAnswer() {
  if (waiting.kind === 'none') return;
  const shown = whereShown();
  const below = waiting.y + waiting.h + 4;
  answer.style.top = shown.top + below * shown.perPixel + 'px';
  const width = answer.offsetWidth;
  const centre = shown.left + (waiting.x + waiting.w / 2) * shown.perPixel;
  const stageWidth = $('stage').clientWidth;
  answer.style.left = Math.max(0, Math.min(centre - width / 2, stageWidth - width)) + 'px';
}
whenFitted(placeAnswer);

// The program's dialog now waits for WANTED (as above).
export function showAnswer(wanted) {
  const starting = wanted.kind !== waiting.kind;
  waiting = wanted;
  page.waiting = wanted.kind;
  if (wanted.kind === 'none') {
    const hadFocus = answer.contains(document.activeElement);
    answer.hidden = true;
    if (hadFocus) canvas.focus({ preventScroll: true });
    return;
  }
  const entry = wanted.kind === 'line' || wanted.kind === 'digits';
  const question = wanted.kind === 'yesNo';
  answerText.hidden = !entry;
  $('answer-cancel').hidden = !entry;
  // A question is answered by its two answers, named by the program; OK,
  // which a message box closes with, would say No without saying so.
  $('answer-ok').hidden = question;
  $('answer-yes').hidden = $('answer-no').hidden = !question;
  if (question) [$('answer-yes').textContent, $('answer-no').textContent] = wanted.text.split('\n');
  if (starting) {
    answerText.inputMode = wanted.kind === 'digits' ? 'numeric' : 'text';
    answerText.setAttribute('aria-label', wanted.kind === 'digits' ? 'Number of inputs' : 'File name');
    answer.hidden = false;
    placeAnswer();
    // A device without a keyboard shows its own once the field has the
    // focus; a keyboard goes on typing into the canvas.
    if (entry && coarse.matches) answerText.focus({ preventScroll: true });
  }
  if (entry && answerText.value !== wanted.text) answerText.value = wanted.text;
  typed = wanted.text;
}

// Whatever changed in the field reaches the dialog as the keys that make
// that change: Backspace back to where the old and new text part, then
// the new characters.
answerText.addEventListener('input', () => {
  const now = answerText.value;
  let same = 0;
  while (same < typed.length && same < now.length && typed[same] === now[same]) ++same;
  for (let i = same; i < typed.length; ++i) key('Backspace');
  for (const c of now.slice(same)) key(c);
  typed = now;
});
answerText.addEventListener('keydown', (e) => {
  if (e.key !== 'Escape') return;
  e.preventDefault();
  key('Escape');
});
answer.addEventListener('submit', (e) => {
  e.preventDefault();
  key(waiting.kind === 'yesNo' ? 'y' : 'Enter');
});
$('answer-cancel').addEventListener('click', () => key('Escape'));
$('answer-yes').addEventListener('click', () => key('y'));
$('answer-no').addEventListener('click', () => key('n'));
$('key-delete').addEventListener('click', () => key('Delete'));
$('key-name').addEventListener('click', () => key('N'));
$('key-check').addEventListener('click', () => key('K'));
$('key-page').addEventListener('click', () => key('Tab'));
$('key-clock').addEventListener('click', () => key('T'));
$('key-levels').addEventListener('click', () => key('V'));
const control = (letter) => program.control(letter);
$('key-undo').addEventListener('click', () => control('z'));
$('key-redo').addEventListener('click', () => control('y'));
$('key-save-as').addEventListener('click', () => control('s'));
$('key-kept').addEventListener('click', () => control('r'));
$('key-select-all').addEventListener('click', () => control('a'));
$('key-copy').addEventListener('click', () => control('c'));
$('key-paste').addEventListener('click', () => control('v'));

// Wires along: Shift held from the tap until the next press on the canvas
// is let go, so that drag keeps the wires as a Shift-drag does. A second
// tap before it gives it up.
const wiresAlong = $('key-wires-along');
let holdingShift = false;
function holdShift(held) {
  holdingShift = held;
  wiresAlong.setAttribute('aria-pressed', String(held));
  program.shift(held);
}
wiresAlong.addEventListener('click', () => holdShift(!holdingShift));
// Let go only once the back end has queued the release it hears on the
// same event, so that the program sees the drag end with Shift held.
for (const type of ['pointerup', 'pointercancel'])
  canvas.addEventListener(type, () => {
    if (holdingShift) setTimeout(() => holdShift(false), 0);
  });

// A touch on the canvas while a dialog waits: a message box closes, an
// entry box's field takes the focus (and with it the device's keyboard), a
// question waits for one of its answers.
// Whether the touch was taken so.
export function dialogTap() {
  if (waiting.kind === 'yesNo') return true; // answered by its buttons, never by a stray tap
  if (waiting.kind === 'anyKey') key('Enter');
  else if (waiting.kind === 'line' || waiting.kind === 'digits') answerText.focus({ preventScroll: true });
  else return false;
  return true;
}
