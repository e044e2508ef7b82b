// The files beside the canvas: those Open and Save use, kept in the
// browser's storage, and the editor's kept copies under state/, each with
// Download, Remove and (a kept copy) Copy to files; Upload from the
// computer; and what the page says when the storage fails it.
import { program } from './contract.js';
import { showMessage } from './notices.js';

const $ = (id) => document.getElementById(id);
const fileList = $('files');
const upload = $('upload');
const uploadResult = $('upload-result');
const filesMessage = $('files-message');

// Where the program keeps its files, as the program tells once they are
// read from the browser's storage.
let workFolder = null, stateFolder = null;
// What the Open dialog takes: printable ASCII other than the space, and at
// most this many characters.
const nameLength = 8;

// The folders are read in (WORK the person's files, STATE the kept
// copies): the list shows them and Upload can store.
export function storageReady(work, state) {
  workFolder = work;
  stateFolder = state;
  upload.disabled = false;
  workSeen = workSignature();
  showFiles();
}

// ---- keeping the files --------------------------------------------------

// A browser may remove a site's storage when space runs short unless it
// has promised to keep it. The promise is asked for at the first Save, not
// before: a browser that asks the person wants a reason on screen.
let persistenceAsked = false;
// The person's files as last seen: names and times of change, so that a
// Save is told from the editor's own writes of its kept copies.
let workSeen = '';

function workSignature() {
  const FS = program.files();
  return storedFiles().map((f) => f.name + ' ' + FS.stat(f.path).mtime.getTime()).join('\n');
}

async function askToKeepFiles() {
  if (persistenceAsked || !navigator.storage || !navigator.storage.persist) return;
  persistenceAsked = true;
  if (await navigator.storage.persisted()) return;
  if (await navigator.storage.persist()) return;
  showMessage('logicpad: this browser did not promise to keep the files saved here: it may remove them when ' +
    'its storage runs short. Download what you want to keep.');
}

// The program wrote a file: the list shows it, and a Save of the
// person's own asks the browser to keep the files.
export function filesChanged() {
  showFiles();
  const now = workSignature();
  if (now !== workSeen) askToKeepFiles();
  workSeen = now;
}

// The browser did not let the page keep its files: ERR is why.
export function storageRefused(err) {
  console.error('logicpad: browser storage:', err);
  const note = $('storage-note');
  note.textContent = 'This browser did not let the page keep its files (' + (err && err.message || err) +
    '): what is saved now is lost when the page is closed. Download what you want to keep.';
  note.hidden = false;
}

// A write to the browser's storage failed (ERR is why): the editor goes
// on, and what it has is stored once the browser takes it again.
export function storageLags(err) {
  console.error('logicpad: browser storage:', err);
  showMessage('logicpad: this browser could not store your work (' + (err && err.message || err) +
    '). It is kept in this page and stored as soon as the browser takes it: until then keep this tab open, ' +
    'and Download what you must not lose.');
}

export function storageCaughtUp() {
  showMessage("logicpad: the browser's storage took your work again: everything is stored.");
}

// The files are another tab's from here on, or the next start's: none is
// listed or stored here.
export function handedOver() {
  upload.disabled = true;
  fileList.replaceChildren();
}

// A tab put away may be closed without a word: what is in memory goes to
// the browser's storage now, while there is time.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') program.saveStorage();
});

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

// What the page could not do (WHAT) and why, said beside the list.
export function filesProblem(what, err) {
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
  await program.saveStorage();
  showOwnChange();
}

function button(text, cls, action) {
  const b = document.createElement('button');
  b.type = 'button';
  b.className = cls;
  b.textContent = text;
  b.addEventListener('click', action);
  return b;
}

// The person's own files, { name, path } each, as the list shows them.
export function storedFiles() {
  const files = [];
  if (workFolder) filesIn(program.files(), workFolder, '', files);
  return files;
}

// The list as the folders hold it now. What the page itself changed there
// (an upload, a copy, a removal) is no Save.
function showOwnChange() {
  showFiles();
  workSeen = workSignature();
}

export function showFiles() {
  const FS = program.files();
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
  const FS = program.files();
  const said = [];
  for (const file of Array.from(upload.files)) said.push(store(FS, file.name, new Uint8Array(await file.arrayBuffer())));
  upload.value = '';
  await program.saveStorage();
  uploadResult.textContent = said.join(' ');
  showOwnChange();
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
  await program.saveStorage();
  showOwnChange();
}
