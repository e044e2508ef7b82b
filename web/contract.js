// What the page and the program say to each other, written once. They meet
// on emscripten's Module object: the page makes it (offerToProgram, below)
// before logicpad.js runs, which index.html loads after the page's modules
// for that reason; the program then adds what it offers the page. Every
// Module.lp* and Module.on* name is declared here, and on the page's side
// this is the only file that spells one: the other modules call `program`
// and hand their callbacks to offerToProgram. On the program's side they
// are spelled in src/platform/web/ (backend.js, the back end's JavaScript,
// and storage.js, which runs before main). tests/style/web_contract_check.sh
// fails when either side uses a name that is not declared here, when the
// program's side no longer uses a declared one, or when another page module
// touches Module.
//
// Each declaration: the name, who sets it and who uses it, then what it
// carries. "The back end" is backend.js; "the runtime" is emscripten's own
// code, for the names it defines.
//
// ---- set by the program, used by the page ------------------------------
//
// Module.lpWeb                      the back end sets it; the page reads it
//     The back end's own state, made when graphics mode first starts: the
//     canvas, the queue of input events, what a dialog waits for. The page
//     uses only `wake`, the function that ends the program's wait for
//     input (null while the program is busy); the browser tests read
//     `timedWakes`, how many of those waits ended by their time.
// Module.lpKey(name)                the back end sets it; the page calls it
//     Types one key into the program as a keyboard gives it: NAME is a DOM
//     key name ("a", "7", "Enter", "Escape", "Backspace", "Delete").
// Module.lpControl(letter)          the back end sets it; the page calls it
//     A Ctrl letter, as Ctrl held with LETTER ("z" undoes, "y" redoes).
// Module.lpShift(held)              the back end sets it; the page calls it
//     Shift held (HELD true) or let go, as the Shift key gives it: the
//     touch key Wires along holds it for one drag.
// Module.lpQuit()                   the back end sets it; the page calls it
//     Asks the program to end as closing its window does, keeping unsaved
//     work; it ends at its next poll, and then Module.onEnded follows.
// Module.lpSaveStorage()            storage.js sets it; both sides call it
//     Writes every change of the folders back to the browser's storage,
//     after any write-back already under way; resolves once it is done.
// Module.lpReleaseStorage()         storage.js sets it; the page calls it
//     Lets go of this tab's hold on the browser's storage, so that a tab
//     waiting for it starts, as soon as every change is stored; nothing is
//     written from this tab after that.
//
// ---- set by the page, used by the program ------------------------------
//
// Module.lpThrowAtPoll              the page sets it; the back end reads it
//     True when a browser test wants the program to fail at its next poll
//     (window.logicpad.testThrow); the back end clears it as it throws.
// Module.onFrame()                  the page sets it; the back end calls it
//     A picture, or a part of one, was put on the canvas.
// Module.onTextInput(wanted)        the page sets it; the back end calls it
//     What a dialog now waits for: { kind: 'none' | 'line' | 'digits' |
//     'anyKey' | 'yesNo', x, y, w, h: the dialog's field in screen pixels
//     (for 'yesNo' a question's box, answered Y or N), most: how
//     many characters it takes, text: what it holds }.
// Module.onDialogTap()              the page sets it; the back end calls it
//     A touch or a pen on the canvas while a dialog waits; returns true
//     when the page took it as an answer, and then none of that touch
//     reaches the program.
// Module.onStorageBusy()            the page sets it; storage.js calls it
//     Another tab holds the browser's storage, and this one waits for it.
// Module.onStorageError(err)        the page sets it; storage.js calls it
//     The browser refused to read its storage: ERR is its error.
// Module.onStorageWriteFailed(err)  the page sets it; storage.js calls it
//     A write-back failed or did not finish in time (ERR says which): the
//     work is in the page's memory only, and storage.js tries again until
//     the browser takes it. Called once until onStorageWriteResumed.
// Module.onStorageWriteResumed()    the page sets it; storage.js calls it
//     After a failed write-back, the storage holds everything again.
// Module.onStorageReady(work, state)  the page sets it; the back end calls it
//     The folders are read in from the storage, before the editor starts:
//     WORK holds the person's files (those Open and Save see), STATE the
//     editor's kept copies of unsaved work.
// Module.onFilesChanged()           the page sets it; the back end calls it
//     The program wrote a file, and it is in the browser's storage.
// Module.onEnded(status)            the page sets it; the back end calls it
//     The program has ended, with its exit status.
// Module.onError(message)           the page sets it; the back end calls it
//     The program stopped with an error, which MESSAGE describes.
//
// ---- the program's own, between storage.js and the back end ------------
//
// The page uses none of these; they are declared here so that every name
// on Module is.
//
// Module.lpStorageLoaded            storage.js sets it; the back end awaits it
//     A promise, resolved once the browser's storage is read into the
//     folders (after this tab's wait for it, if another tab holds it).
// Module.lpStorageChanged()         storage.js sets it; the back end calls it
//     Whether the folders differ from what the storage was last given: a
//     file removed or renamed is announced by no write.
//
// ---- the runtime's own -------------------------------------------------
//
// Module.onAbort(what)              emscripten's own; the runtime calls it
//     The program was aborted (a fault of the runtime or the program).
// Module.onRuntimeInitialized()     emscripten's own; the runtime calls it
//     The program is compiled and storage.js has begun reading the
//     storage: the page starts main with Module.callMain once the files of
//     its links are in place.
//
// ---- the program's calls, made by name as Module._NAME ------------------
//
// Each is WEB_PAGE_CALL in src/app/ and returns text the page copies at
// once. They work on a copy of the circuit on screen, connected as a saved
// file is when loaded, and leave the screen and the store as they are
// (but for web_ring_place). tests/style/web_contract_check.sh fails when
// one is not declared here or not defined there.
//
// call web_table_text()                the page calls it
//     The truth table as logicpad-tool table prints it for the saved file,
//     or "No table: WHY".
// call web_check_text()                the page calls it
//     What logicpad-tool check prints for the saved file, named by the
//     editor's file name ("untitled" before any).
// call web_check_places()              the page calls it
//     "X Y" a line: the place of each finding of web_check_text, in order.
// call web_ring_place(x, y)            the page calls it
//     Rings (X, Y) on the work area as the K key does; shown once the
//     program is woken.
// call web_test_text(path, name)       the page calls it
//     What logicpad-tool test --vectors prints for the vector file at PATH
//     in the program's file system, its faults named by NAME.
// call web_circuit_text()              the page calls it
//     The circuit file Save would write now.
//
// Besides these, the page sets the runtime's print and printErr (what the
// program writes to its terminal) and uses what the build exports of the
// runtime: Module.FS, the program's file system, Module.callMain, and for
// the program's calls Module.allocateUTF8, Module.UTF8ToString and
// Module._free.

// What the program offers the page. Until the program has made a name, a
// call of it does nothing (quit says whether it asked; saveStorage
// resolves at once). saveStorage resolves once the storage holds what is
// in the folders, or at once while it lags (see onStorageWriteFailed).
export const program = {
  key(name) {
    if (Module.lpKey) Module.lpKey(name);
  },
  control(letter) {
    if (Module.lpControl) Module.lpControl(letter);
  },
  shift(held) {
    if (Module.lpShift) Module.lpShift(held);
  },
  quit() {
    if (!Module.lpQuit) return false;
    Module.lpQuit();
    return true;
  },
  saveStorage() {
    return Module.lpSaveStorage ? Module.lpSaveStorage() : Promise.resolve();
  },
  releaseStorage() {
    if (Module.lpReleaseStorage) Module.lpReleaseStorage();
  },
  // The program, asleep while nothing happens, is woken for it.
  throwAtNextPoll() {
    Module.lpThrowAtPoll = true;
    if (Module.lpWeb && Module.lpWeb.wake) Module.lpWeb.wake();
  },
  // The program's texts of the circuit on screen (the calls above); empty
  // until the program runs.
  started() { return !!Module.lpWeb; },
  tableText() { return call('web_table_text'); },
  checkText() { return call('web_check_text'); },
  checkPlaces() { return call('web_check_places'); },
  testText(path, name) { return call('web_test_text', path, name); },
  circuitText() { return call('web_circuit_text'); },
  // The ring goes up at the program's next poll, so it is woken for it.
  ringPlace(x, y) {
    if (!Module.lpWeb) return;
    call('web_ring_place', x, y);
    if (Module.lpWeb.wake) Module.lpWeb.wake();
  },
  // The program's file system (emscripten's FS).
  files() {
    return Module.FS;
  },
  // Runs the program's main with ARGS as its command line.
  run(args) {
    Module.callMain(args);
  },
};

// One of the program's calls, its text (or '') returned; '' before the
// program has started (Module.lpWeb comes with its first screen). Made
// straight, not through ccall, which answers with a promise whenever the
// program is asleep waiting for input, as it is whenever the page runs.
function call(name, ...args) {
  if (!Module.lpWeb) return '';
  const held = args.map((a) => (typeof a === 'string' ? Module.allocateUTF8(a) : a));
  try {
    const text = Module['_' + name](...held);
    return text ? Module.UTF8ToString(text) : '';
  } finally {
    args.forEach((a, k) => typeof a === 'string' && Module._free(held[k]));
  }
}

// Makes Module from the page's callbacks, each by the page's own name for
// it; one not given is not offered. To be called once, before logicpad.js
// runs.
export function offerToProgram(page) {
  window.Module = {
    onFrame: page.framePresented,
    onTextInput: page.dialogWaits,
    onDialogTap: page.dialogTapped,
    onStorageBusy: page.storageBusy,
    onStorageError: page.storageRefused,
    onStorageWriteFailed: page.storageLags,
    onStorageWriteResumed: page.storageCaughtUp,
    onStorageReady: page.storageReady,
    onFilesChanged: page.filesChanged,
    onEnded: page.ended,
    onError: page.failed,
    onAbort: page.aborted,
    onRuntimeInitialized: page.programLoaded,
    print: page.printed,
    printErr: page.printed,
  };
}
