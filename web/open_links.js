// ?open=PATH: the files a link names, fetched from the site as the page
// loads and placed where the program is started with them; and an
// exercise's ?vectors=PATH, fetched the same way, confined the same way,
// and placed for the exercise panel's Test.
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
// The URL parser drops a tab, a line feed or a carriage return wherever it
// stands and takes a backslash for a slash, so text with any of them is not
// the place it resolves to: such a link is refused before it is read.
const controlOrBackslash = /[\u0000-\u001f\u007f\\]/;

// Why PATH, as text, does not name a file inside the folder of index.html,
// or '' when it does. Checked as given and once decoded, so that an encoded
// "..", slash or control character cannot slip through.
function outsideAsText(path) {
  let decoded;
  try {
    decoded = decodeURIComponent(path);
  } catch (err) {
    return 'it is not a valid link';
  }
  for (const p of [path, decoded]) {
    if (controlOrBackslash.test(p)) return 'it holds a control character or a backslash';
    if (scheme.test(p)) return 'it names another place than this site';
    if (p.startsWith('/')) return "it leads outside the site's folder";
    if (p.split('/').some((seg) => seg === '..' || seg === '.' || seg === '')) return "it leads outside the site's folder";
  }
  return '';
}

// Where a link's PATH leads: { url } inside the folder of index.html, or
// { why } it is refused. The text is checked first, and then the URL it
// resolves to, which is what would be fetched: of this site, and under the
// folder of index.html. Every parameter of the page that names a file of
// the site goes through here.
export function linkInsideSite(path) {
  const why = outsideAsText(path);
  if (why) return { why };
  const url = new URL(path, base);
  if (url.origin !== base.origin) return { why: 'it names another place than this site' };
  if (!url.pathname.startsWith(base.pathname) || url.pathname === base.pathname) return { why: "it leads outside the site's folder" };
  return { url };
}

// PATH as Messages shows it: a control character as the link spells it
// (%09 for a tab), so that none of them breaks or hides the line.
function shown(path) {
  return path.replace(/[\u0000-\u001f\u007f]/g, (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0'));
}

// The path the program is given for an opened file, and the fetch of it:
// its bytes, or null when it cannot be had (and then Messages says why,
// naming the link's path). A PATH that leaves the site's folder is
// fetched from nowhere: a link must not make the visitor's browser fetch
// elsewhere. The program sees a file that cannot be opened, as a missing
// one on the command line is.
// REFUSEDNAME is the path given for one that leaves the site.
function fetchOpened(path, refusedName) {
  if (path === '') return { arg: '', bytes: Promise.resolve(null) };
  const link = linkInsideSite(path);
  const notOpened = (why) => {
    showMessage('logicpad: the link could not open "' + shown(path) + '": ' + why);
    return null;
  };
  if (link.why) return { arg: openedFolder + '/' + refusedName, bytes: Promise.resolve(notOpened(link.why)) };
  const bytes = fetch(link.url)
    .then((r) => {
      if (!r.ok) return notOpened('the site has no such file (' + r.status + ')');
      if (isFolder(r)) return notOpened('it is a folder');
      return r.arrayBuffer();
    })
    .catch(() => notOpened('it could not be fetched'));
  return { arg: openedFolder + '/' + decodeURIComponent(path), bytes };
}

// Fetched at once, while the program loads.
const query = new URLSearchParams(location.search);
const opened = query.getAll('open').map((path, index) => fetchOpened(path, 'link' + index));
// Only the first ?vectors= counts: an exercise has one set of vectors.
const vectorsPath = query.get('vectors');
const vectors = vectorsPath === null ? null : fetchOpened(vectorsPath, 'vectors');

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
  if (vectors) {
    const bytes = await vectors.bytes;
    placeOpened(program.files(), vectors.arg, bytes);
    linkedVectors = bytes === null ? null : { name: vectorsPath, path: vectors.arg };
  }
  return files.map((f) => f.arg);
}

// The exercise's vectors as placed, { name: the link's PATH, path: where
// the program finds them }, or null (none named, or none could be had).
let linkedVectors = null;
export const exerciseVectors = () => linkedVectors;
