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
    testThrow() { Module.lpThrowAtPoll = true; },
  };

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const status = $('status');
  const restart = $('restart');
  const fileList = $('files');
  const upload = $('upload');
  const uploadResult = $('upload-result');
  const filesMessage = $('files-message');

  // ---- the canvas: whole device pixels per screen pixel, centred ----------

  function fit() {
    const stage = $('stage');
    const ratio = window.devicePixelRatio || 1;
    const w = stage.clientWidth * ratio, h = stage.clientHeight * ratio;
    const scale = Math.max(1, Math.floor(Math.min(w / canvas.width, h / canvas.height)));
    const dw = canvas.width * scale, dh = canvas.height * scale;
    canvas.style.width = dw / ratio + 'px';
    canvas.style.height = dh / ratio + 'px';
    canvas.style.left = Math.max(0, Math.floor((w - dw) / 2)) / ratio + 'px';
    canvas.style.top = Math.max(0, Math.floor((h - dh) / 2)) / ratio + 'px';
  }
  window.addEventListener('resize', fit);
  if (window.ResizeObserver) new ResizeObserver(fit).observe($('stage'));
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

  // The path the program is given for an opened file, and the fetch of it:
  // its bytes, or null when it cannot be had.
  // Only files of this site are fetched: a link must not make the visitor's
  // browser fetch from elsewhere. A PATH that is not a URL, or not of this
  // site, is a file that cannot be opened, as a missing one on the command
  // line is.
  function fetchOpened(path, index) {
    let url = null;
    try {
      url = new URL(path, base);
    } catch (err) {}
    const ofThisSite = url !== null && url.origin === base.origin;
    let rel = '';
    if (ofThisSite && url.pathname.startsWith(base.pathname)) {
      try {
        rel = decodeURIComponent(url.pathname.slice(base.pathname.length));
      } catch (err) {}  // not valid percent-encoding: named as a link below
    }
    if (!rel || rel.split('/').some((p) => p === '' || p === '.' || p === '..')) rel = 'link' + index;
    const bytes = path === '' || !ofThisSite ? Promise.resolve(null)
      : fetch(url).then((r) => (r.ok && !isFolder(r) ? r.arrayBuffer() : null)).catch(() => null);
    return { arg: path === '' ? '' : openedFolder + '/' + rel, bytes };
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

  function showMessage(text) {
    console.log(text);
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
  // dialog: copied among the files, it can be opened by a name it takes.
  async function copyToFiles(FS, f) {
    uploadResult.textContent = store(FS, f.name.split('/').pop(), readOwnFile(FS, f.path));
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
        'it starts here once that tab is closed.';
      note.dataset.busy = '1';
      note.hidden = false;
    },
    onStorageReady(work, state) {
      const note = $('storage-note');
      if (note.dataset.busy) {
        delete note.dataset.busy;
        note.hidden = true;
      }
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
      say('logicpad has ended.', false);
    },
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
