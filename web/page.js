// The page around the editor: it fetches the files named by ?open=, starts
// the program, scales the canvas, keeps the file list, and says when the
// program has ended or failed. The program's own side is its web back end.
'use strict';

(function () {
  // Where the program keeps its files, as the program tells once they are
  // read from the browser's storage.
  let workFolder = null, stateFolder = null;
  // Files fetched for ?open= live outside that storage: an exercise opened
  // from a link is not one of the person's own files.
  const openedFolder = '/site';
  // What the Open dialog takes: printable ASCII other than the space, and at
  // most this many characters.
  const nameLength = 8;

  const page = window.logicpad = {
    state: 'starting',
    frames: 0,
    // The program, asleep while nothing happens, is woken for it.
    testThrow() {
      Module.lpThrowAtPoll = true;
      if (Module.lpWeb && Module.lpWeb.wake) Module.lpWeb.wake();
    },
  };

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const status = $('status');
  const restart = $('restart');
  const fileList = $('files');
  const upload = $('upload');
  const uploadResult = $('upload-result');
  const filesMessage = $('files-message');

  // ---- the canvas: as large as the room allows ----------------------------

  // The choice between "sharp" and "fit", kept by the browser.
  const sizeKey = 'logicpad.size';
  const coarse = window.matchMedia('(pointer: coarse)');
  // How many CSS pixels the touch keys take beside or below the canvas.
  const keysRoom = 64;
  const panelWidth = 320;
  let shown = { left: 0, top: 0, perPixel: 1 };  // where the canvas is, in CSS pixels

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

  function fit() {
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
    placeAnswer();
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

  // ---- answering a dialog without a keyboard --------------------------------

  // What the program's dialog waits for ({ kind: 'none' | 'line' | 'digits'
  // | 'anyKey', the field x, y, w, h in screen pixels, most, text }). The
  // page only types into the program: what the dialog takes and shows is
  // the dialog's own, and the field shows what the dialog holds.
  let waiting = { kind: 'none' };
  const answer = $('answer');
  const answerText = $('answer-text');
  let typed = '';  // the field's text as the program was last given it

  function key(name) { if (Module.lpKey) Module.lpKey(name); }

  function placeAnswer() {
    if (waiting.kind === 'none') return;
    const below = waiting.y + waiting.h + 4;
    answer.style.top = shown.top + below * shown.perPixel + 'px';
    const width = answer.offsetWidth;
    const centre = shown.left + (waiting.x + waiting.w / 2) * shown.perPixel;
    const stageWidth = $('stage').clientWidth;
    answer.style.left = Math.max(0, Math.min(centre - width / 2, stageWidth - width)) + 'px';
  }

  function showAnswer(wanted) {
    const starting = wanted.kind !== waiting.kind;
    waiting = wanted;
    page.waiting = wanted.kind;
    if (wanted.kind === 'none') {
      const hadFocus = answer.contains(document.activeElement);
      answer.hidden = true;
      if (hadFocus) canvas.focus({ preventScroll: true });
      return;
    }
    const entry = wanted.kind !== 'anyKey';
    answerText.hidden = !entry;
    $('answer-cancel').hidden = !entry;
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
    key('Enter');
  });
  $('answer-cancel').addEventListener('click', () => key('Escape'));
  $('key-delete').addEventListener('click', () => key('Delete'));
  $('key-name').addEventListener('click', () => key('N'));
  $('key-check').addEventListener('click', () => key('K'));
  const control = (letter) => { if (Module.lpControl) Module.lpControl(letter); };
  $('key-undo').addEventListener('click', () => control('z'));
  $('key-redo').addEventListener('click', () => control('y'));

  // A touch on the canvas while a dialog waits: a message box closes, an
  // entry box's field takes the focus (and with it the device's keyboard).
  function dialogTap() {
    if (waiting.kind === 'anyKey') key('Enter');
    else if (waiting.kind === 'line' || waiting.kind === 'digits') answerText.focus({ preventScroll: true });
    else return false;
    return true;
  }

  fit();
  canvas.focus();

  // ---- ?open=: fetched before start-up ------------------------------------

  const base = new URL('.', location.href);

  // A server answers a folder with a page listing it (after a redirect to
  // the name with a slash); the command line refuses a folder, and so does
  // the link.
  function isFolder(response) {
    return new URL(response.url).pathname.endsWith('/');
  }

  const scheme = /^[a-zA-Z][a-zA-Z0-9+.-]*:/;

  // Why PATH does not name a file inside the folder of index.html, or ''
  // when it does: a link may lead only there. Checked as given and once
  // decoded, so that an encoded ".." or slash cannot slip through.
  function outsideTheSite(path) {
    let decoded;
    try {
      decoded = decodeURIComponent(path);
    } catch (err) {
      return 'it is not a valid link';
    }
    for (const p of [path, decoded]) {
      if (scheme.test(p)) return 'it names another place than this site';
      if (p.startsWith('/') || p.includes('\\')) return "it leads outside the site's folder";
      if (p.split('/').some((seg) => seg === '..' || seg === '.' || seg === '')) return "it leads outside the site's folder";
    }
    return '';
  }

  // The path the program is given for an opened file, and the fetch of it:
  // its bytes, or null when it cannot be had (and then Messages says why,
  // naming the link's path). A PATH that leaves the site's folder is
  // fetched from nowhere: a link must not make the visitor's browser fetch
  // elsewhere. The program sees a file that cannot be opened, as a missing
  // one on the command line is.
  function fetchOpened(path, index) {
    if (path === '') return { arg: '', bytes: Promise.resolve(null) };
    const refused = outsideTheSite(path);
    const notOpened = (why) => {
      showMessage('logicpad: the link could not open "' + path + '": ' + why);
      return null;
    };
    if (refused) return { arg: openedFolder + '/link' + index, bytes: Promise.resolve(notOpened(refused)) };
    const bytes = fetch(new URL(path, base))
      .then((r) => {
        if (!r.ok) return notOpened('the site has no such file (' + r.status + ')');
        if (isFolder(r)) return notOpened('it is a folder');
        return r.arrayBuffer();
      })
      .catch(() => notOpened('it could not be fetched'));
    return { arg: openedFolder + '/' + decodeURIComponent(path), bytes };
  }

  const opened = new URLSearchParams(location.search).getAll('open').map(fetchOpened);

  function placeOpened(FS, arg, bytes) {
    if (bytes === null) return;
    const parts = arg.split('/');
    let dir = '';
    for (const p of parts.slice(1, -1)) {
      dir += '/' + p;
      try { FS.mkdir(dir); } catch (e) { /* already there */ }
    }
    FS.writeFile(arg, new Uint8Array(bytes));
  }

  // ---- the end, and errors ------------------------------------------------

  function say(text, isError) {
    status.textContent = text;
    status.classList.toggle('error', !!isError);
    status.hidden = false;
    restart.hidden = false;
  }

  function fail(message) {
    if (page.state === 'ended' || page.state === 'error') return;
    page.state = 'error';
    say('logicpad stopped with an error: ' + message, true);
  }

  restart.addEventListener('click', () => location.reload());

  // The site's files kept for use with no network (sw.js). Browsers offer
  // a worker only to pages served over https or from this computer; where
  // none is offered the page works as before, online.
  if (navigator.serviceWorker && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((err) => console.log('logicpad: no offline copy: ' + err));
  }

  // ---- one tab at a time ----------------------------------------------------

  // A second tab waits for the first (storage.js); "Use it here" asks the
  // first to end as a closed window does, keeping its unsaved work, and to
  // hand over the files once that is stored.
  let takenOver = false;
  const tabs = window.BroadcastChannel ? new BroadcastChannel('logicpad') : null;
  if (tabs) {
    tabs.addEventListener('message', (e) => {
      if (e.data !== 'end' || page.state !== 'running' || !Module.lpQuit) return;
      takenOver = true;
      Module.lpQuit();
    });
  }
  $('use-here').addEventListener('click', () => {
    if (tabs) tabs.postMessage('end');
    $('use-here').disabled = true;
  });
  // A tab put away may be closed without a word: what is in memory goes to
  // the browser's storage now, while there is time.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && Module.lpSaveStorage) Module.lpSaveStorage();
  });
  // A fault in the page's own controls is not the program stopping.
  window.addEventListener('error', (e) => {
    if (/\/page\.js$/.test(e.filename || '')) filesProblem('the page', e.error || e.message);
    else fail(e.message || String(e.error));
  });
  window.addEventListener('unhandledrejection', (e) => fail(String(e.reason && e.reason.message || e.reason)));

  // What the program would tell a terminal, in the words of this page: a
  // kept copy is opened through Copy to files, not by a command.
  function forThePage(text) {
    if (stateFolder) text = text.split(stateFolder + '/').join('state/');
    return text.replace(/ \(open it with: logicpad \S+\)/, ' (to open it: Copy to files beside it under Files, then Open the name it gets)');
  }

  function showMessage(text) {
    console.log(text);
    text = forThePage(text);
    const lines = $('message-lines');
    lines.textContent += (lines.textContent ? '\n' : '') + text;
    $('messages').hidden = false;
  }

  // ---- the file list ------------------------------------------------------

  function filesIn(FS, folder, prefix, out) {
    let names;
    try { names = FS.readdir(folder); } catch (e) { return; }
    for (const name of names.sort()) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      const mode = FS.stat(path).mode;
      if (FS.isDir(mode)) filesIn(FS, path, prefix + name + '/', out);
      else if (FS.isFile(mode)) out.push({ name: prefix + name, path, state: prefix !== '' });
    }
  }

  function reasonOf(err) {
    if (err && err.errno !== undefined) return "the browser's file system refused it (error " + err.errno + ')';
    return err && err.message || String(err);
  }

  function filesProblem(what, err) {
    filesMessage.textContent = 'Could not ' + what + ': ' + reasonOf(err) + '.';
    filesMessage.hidden = false;
  }

  // The page's own actions on the files: a failure is said beside the list.
  function fileAction(what, action) {
    return async () => {
      filesMessage.hidden = true;
      try {
        await action();
      } catch (err) {
        filesProblem(what, err);
        showFiles();
      }
    };
  }

  // A file is the person's own whatever mode it was written with.
  function readOwnFile(FS, path) {
    try {
      return FS.readFile(path);
    } catch (err) {
      FS.chmod(path, FS.stat(path).mode | 0o444);
      return FS.readFile(path);
    }
  }

  function download(FS, f) {
    const blob = new Blob([readOwnFile(FS, f.path)], { type: 'application/octet-stream' });
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = f.name.split('/').pop();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  async function remove(FS, f) {
    if (!confirm('Remove "' + f.name + '" from this browser?')) return;
    try { FS.unlink(f.path); } catch (e) { /* already gone */ }
    await Module.lpSaveStorage();
    showFiles();
  }

  function button(text, cls, action) {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = cls;
    b.textContent = text;
    b.addEventListener('click', action);
    return b;
  }

  function showFiles() {
    const FS = Module.FS;
    const files = [];
    filesIn(FS, workFolder, '', files);
    filesIn(FS, stateFolder, 'state/', files);
    fileList.replaceChildren(...files.map((f) => {
      const li = document.createElement('li');
      li.dataset.name = f.name;
      if (f.state) li.className = 'state';
      const name = document.createElement('span');
      name.className = 'name';
      name.textContent = f.name;
      li.append(name);
      if (f.state) li.append(button('Copy to files', 'copy', fileAction('copy "' + f.name + '"', () => copyToFiles(FS, f))));
      li.append(button('Download', 'download', fileAction('download "' + f.name + '"', () => download(FS, f))),
        button('Remove', 'remove', fileAction('remove "' + f.name + '"', () => remove(FS, f))));
      return li;
    }));
  }

  // ---- upload -------------------------------------------------------------

  // A name the Open dialog can type: printable ASCII without the space or a
  // slash, cut to its length.
  function storedName(original) {
    let name = Array.from(original, (c) => (c > ' ' && c <= '~' && c !== '/' ? c : '_')).join('');
    name = name.slice(0, nameLength);
    if (name === '' || name === '.' || name === '..') name = 'upload';
    return name;
  }

  function exists(FS, path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }

  // Stores `bytes` in the working folder under a name made from `original`,
  // asking before it replaces a file; says what became of it.
  function store(FS, original, bytes) {
    const name = storedName(original);
    const path = workFolder + '/' + name;
    if (exists(FS, path) && !confirm('A file "' + name + '" is already here. Replace it with "' + original + '"?'))
      return 'Not replaced: "' + name + '".';
    try {
      FS.writeFile(path, bytes);
      return 'Stored "' + name + '".';
    } catch (err) {
      return 'Could not store "' + name + '": ' + reasonOf(err) + '.';
    }
  }

  upload.addEventListener('change', fileAction('store the files', async () => {
    const FS = Module.FS;
    const said = [];
    for (const file of Array.from(upload.files)) said.push(store(FS, file.name, new Uint8Array(await file.arrayBuffer())));
    upload.value = '';
    await Module.lpSaveStorage();
    uploadResult.textContent = said.join(' ');
    showFiles();
  }));

  // A kept copy in the state folder has a name too long for the Open
  // dialog: copied among the files, it gets the first free name of its
  // kind that Open takes (unsaved1, unsaved2, ..., cleared1, old1).
  function freeName(FS, kept) {
    const kind = kept.startsWith('unsaved') ? 'unsaved' : kept.startsWith('cleared') ? 'cleared' : 'old';
    for (let n = 1; ; ++n) {
      const name = kind.slice(0, nameLength - String(n).length) + n;
      if (!exists(FS, workFolder + '/' + name)) return name;
    }
  }

  async function copyToFiles(FS, f) {
    const name = freeName(FS, f.name.split('/').pop());
    FS.writeFile(workFolder + '/' + name, readOwnFile(FS, f.path));
    uploadResult.textContent = 'Copied "' + f.name + '" to "' + name + '": Open takes that name.';
    await Module.lpSaveStorage();
    showFiles();
  }

  // ---- the program --------------------------------------------------------

  window.Module = {
    onFrame() {
      if (page.frames++ === 0) page.firstFrameAt = performance.now();
    },
    onStorageBusy() {
      const note = $('storage-note');
      note.textContent = 'logicpad is open in another tab of this browser, which keeps the same files: ' +
        'it starts here once that tab is closed, or at once with "Use it here".';
      note.dataset.busy = '1';
      note.hidden = false;
      $('elsewhere').hidden = false;
    },
    onStorageReady(work, state) {
      const note = $('storage-note');
      if (note.dataset.busy) {
        delete note.dataset.busy;
        note.hidden = true;
      }
      $('elsewhere').hidden = true;
      workFolder = work;
      stateFolder = state;
      upload.disabled = false;
      showFiles();
    },
    onStorageError(err) {
      console.error('logicpad: browser storage:', err);
      const note = $('storage-note');
      note.textContent = 'This browser did not let the page keep its files (' + (err && err.message || err) +
        '): what is saved now is lost when the page is closed. Download what you want to keep.';
      note.hidden = false;
    },
    onFilesChanged() { showFiles(); },
    onEnded() {
      page.state = 'ended';
      if (!takenOver) {
        say('logicpad has ended.', false);
        return;
      }
      say('logicpad now runs in another tab. What was unsaved here is kept among its files under state/.', false);
      upload.disabled = true;
      fileList.replaceChildren();
      // The files are the other tab's from here on.
      Module.lpSaveStorage().then(() => Module.lpReleaseStorage && Module.lpReleaseStorage());
    },
    onTextInput: showAnswer,
    onDialogTap: dialogTap,
    onError: fail,
    onAbort(what) { fail(String(what)); },
    // What the program writes to its terminal natively (a kept unsaved
    // circuit, for one) is shown on the page.
    print: showMessage,
    printErr: showMessage,
    async onRuntimeInitialized() {
      const files = await Promise.all(opened.map(async (o) => ({ arg: o.arg, bytes: await o.bytes })));
      for (const f of files) placeOpened(Module.FS, f.arg, f.bytes);
      page.state = 'running';
      try {
        Module.callMain(files.map((f) => f.arg));
      } catch (e) {
        if (e !== 'unwind') fail(e.message || String(e));
      }
    },
  };
})();
