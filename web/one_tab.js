// One tab at a time: a second tab waits for the first (storage.js holds
// the browser's storage for one page), saying so over the canvas's place;
// "Use it here" asks the first to end as a closed window does, keeping its
// unsaved work, and to hand over the files once that is stored.
import { program } from './contract.js';
import { page } from './page_state.js';

const $ = (id) => document.getElementById(id);

let takenOver = false;
const tabs = window.BroadcastChannel ? new BroadcastChannel('logicpad') : null;
if (tabs) {
  tabs.addEventListener('message', (e) => {
    if (e.data !== 'end' || page.state !== 'running') return;
    if (program.quit()) takenOver = true;
  });
}
$('use-here').addEventListener('click', () => {
  if (tabs) tabs.postMessage('end');
  $('use-here').disabled = true;
});

// Whether the program here ended because another tab took over.
export function wasTakenOver() {
  return takenOver;
}

// Another tab holds the storage: this one waits, and says why.
export function storageBusy() {
  const note = $('storage-note');
  note.textContent = 'logicpad is open in another tab of this browser, which keeps the same files: ' +
    'it starts here once that tab is closed, or at once with "Use it here".';
  note.dataset.busy = '1';
  note.hidden = false;
  $('elsewhere').hidden = false;
}

// The storage is this tab's: the wait, if there was one, is over.
export function storageReady() {
  const note = $('storage-note');
  if (note.dataset.busy) {
    delete note.dataset.busy;
    note.hidden = true;
  }
  $('elsewhere').hidden = true;
}

// The program has ended (Esc, or another tab took over): the files are
// free for another tab, or for Start again, once the last of this one's
// work is stored.
export function letGoOfStorage() {
  program.releaseStorage();
}
