// The page around the editor, the module index.html loads: it puts the
// page's parts together, hands the program its side of the contract
// (contract.js) and starts the program once the files of ?open= are in.
// The program's own side is its web back end. The parts, one concern each:
// canvas_size.js, answer.js, files.js, open_links.js, share_link.js,
// exercise.js, picture.js, zoom.js, side_tabs.js, one_tab.js, notices.js
// and page_state.js.
import { offerToProgram, program } from './contract.js';
import { page, framePresented } from './page_state.js';
import { fit } from './canvas_size.js';
import { showAnswer, dialogTap } from './answer.js';
import { placeLinkedFiles } from './open_links.js';
import { placeLinkedCircuit } from './share_link.js';
import { vectorsChanged } from './exercise.js';
import './picture.js';
import './zoom.js';
import './side_tabs.js';
import { say, fail, keptCopiesIn, showMessage } from './notices.js';
import * as files from './files.js';
import * as tabs from './one_tab.js';

const canvas = document.getElementById('screen');

fit();
canvas.focus();

// The site's files kept for use with no network (sw.js). Browsers offer
// a worker only to pages served over https or from this computer; where
// none is offered the page works as before, online.
if (navigator.serviceWorker && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch((err) => console.log('logicpad: no offline copy: ' + err));
}

// A fault in the page's own controls is not the program stopping: the
// page's scripts are the modules beside this one, the program is
// logicpad.js.
const pageFolder = new URL('.', import.meta.url).href;
const isPageScript = (url) => url.startsWith(pageFolder) && url.endsWith('.js') && !url.endsWith('/logicpad.js');
window.addEventListener('error', (e) => {
  if (isPageScript(e.filename || '')) files.filesProblem('the page', e.error || e.message);
  else fail(e.message || String(e.error));
});
window.addEventListener('unhandledrejection', (e) => fail(String(e.reason && e.reason.message || e.reason)));

offerToProgram({
  framePresented,
  dialogWaits: showAnswer,
  dialogTapped: dialogTap,
  storageBusy: tabs.storageBusy,
  storageRefused: files.storageRefused,
  storageLags: files.storageLags,
  storageCaughtUp: files.storageCaughtUp,
  storageReady(work, state) {
    tabs.storageReady();
    keptCopiesIn(state);
    files.storageReady(work, state);
    vectorsChanged();
  },
  filesChanged() {
    files.filesChanged();
    vectorsChanged();
  },
  ended() {
    page.state = 'ended';
    if (tabs.wasTakenOver()) say('logicpad now runs in another tab. What was unsaved here is kept among its files under state/.', false);
    else say('logicpad has ended.', false);
    files.handedOver();
    tabs.letGoOfStorage();
  },
  failed: fail,
  aborted(what) { fail(String(what)); },
  // What the program writes to its terminal natively (a kept unsaved
  // circuit, for one) is shown on the page.
  printed: showMessage,
  async programLoaded() {
    const args = [...await placeLinkedFiles(), ...await placeLinkedCircuit()];
    page.state = 'running';
    try {
      program.run(args);
    } catch (e) {
      if (e !== 'unwind') fail(e.message || String(e));
    }
  },
});
