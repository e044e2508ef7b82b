// ?open=PATH: the files a link names, fetched from the site as the page
// loads and placed where the program is started with them.
import { program } from './contract.js';
import { showMessage } from './notices.js';

// Files fetched for ?open= live outside the browser's storage: an exercise
// opened from a link is not one of the person's own files.
const openedFolder = '/site';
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

// Fetched at once, while the program loads.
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

// Once every fetch has ended, with the program loaded: the files that
// could be had are written into its file system, and the command line it
// is to be started with comes back, one argument a link.
export async function placeLinkedFiles() {
  const files = await Promise.all(opened.map(async (o) => ({ arg: o.arg, bytes: await o.bytes })));
  for (const f of files) placeOpened(program.files(), f.arg, f.bytes);
  return files.map((f) => f.arg);
}
