// What the page tells the person: that the program has ended or failed
// (with Start again), and under Messages what the program would print in a
// terminal, in the page's words.
import { page } from './page_state.js';
import { bringToSight } from './side_tabs.js';

const $ = (id) => document.getElementById(id);
const status = $('status');
const restart = $('restart');

// The state folder as the program names it, once the storage is read.
let stateFolder = null;

// Said once the program has stopped, so the canvas is dimmed with it: it
// answers nothing any more.
export function say(text, isError) {
  document.body.classList.add('stopped');
  status.textContent = text;
  status.classList.toggle('error', !!isError);
  status.hidden = false;
  restart.hidden = false;
  bringToSight(status);
}

// The program stopped with an error; said once, and not after it ended.
export function fail(message) {
  if (page.state === 'ended' || page.state === 'error') return;
  page.state = 'error';
  say('logicpad stopped with an error: ' + message, true);
}

restart.addEventListener('click', () => location.reload());

// Messages name the kept copies in STATE as the file list does.
export function keptCopiesIn(state) {
  stateFolder = state;
}

// What the program would tell a terminal, in the words of this page: a
// kept copy is opened through Copy to files, not by a command.
function forThePage(text) {
  if (stateFolder) text = text.split(stateFolder + '/').join('state/');
  return text.replace(/ \(open it with: logicpad \S+\)/, ' (to open it: Copy to files beside it under Files, then Open the name it gets)');
}

export function showMessage(text) {
  console.log(text);
  text = forThePage(text);
  const lines = $('message-lines');
  lines.textContent += (lines.textContent ? '\n' : '') + text;
  $('messages').hidden = false;
}
