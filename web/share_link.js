// Sharing and handing in with no server: Copy link puts the circuit on
// screen into the link's fragment, and opening such a link loads that
// circuit, with nothing fetched.
//
// The form: PAGE#c=DATA, where DATA is the circuit file's bytes compressed
// as raw DEFLATE (RFC 1951) and written in base64url (RFC 4648, section 5)
// without padding. logicpad-tool link and unlink read and write the same.
import { program } from './contract.js';
import { showMessage } from './notices.js';

// A circuit file is at most this many bytes: the store's 200 elements
// take far less, and a link's fragment that inflates to more is refused
// before more is read.
const largestCircuit = 1 << 20;
// DEFLATE's stored blocks add 5 bytes a 65535, so no circuit within the
// limit needs more than this many characters of base64url.
const longestData = Math.ceil(((largestCircuit + 5 * Math.ceil(largestCircuit / 65535) + 16) * 4) / 3);
const prefix = '#c=';
// Where an opened link's circuit is placed, as ?open= places its files:
// not among the person's own.
const sharedPath = '/site/shared';

async function streamed(bytes, transform, limit) {
  const reader = new Blob([bytes]).stream().pipeThrough(transform).getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      reader.cancel();
      throw new Error('it holds more than a circuit file may (1 MiB)');
    }
    parts.push(value);
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const p of parts) { out.set(p, at); at += p.length; }
  return out;
}

function base64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The bytes of DATA, or an Error saying why there are none.
function fromBase64url(data) {
  if (data.length > longestData) throw new Error('it is longer than any circuit gives');
  if (!/^[A-Za-z0-9_-]*$/.test(data) || data.length % 4 === 1) throw new Error('it is not written as such a link is');
  const binary = atob(data.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// A circuit file is text: printable ASCII, tabs and line ends.
function notText(bytes) {
  const at = bytes.findIndex((b) => !(b === 9 || b === 10 || b === 13 || (b >= 32 && b < 127)));
  return at < 0 ? '' : 'it is not a circuit file (byte ' + (at + 1) + ' is not text)';
}

export async function circuitLink(fileText) {
  const bytes = new TextEncoder().encode(fileText);
  const packed = await streamed(bytes, new CompressionStream('deflate-raw'), Infinity);
  return location.origin + location.pathname + prefix + base64url(packed);
}

// The circuit file's bytes in FRAGMENT (location.hash), null when it names
// none, or an Error saying why it cannot be had.
export async function linkedCircuit(fragment) {
  if (!fragment.startsWith(prefix)) return null;
  let packed;
  try {
    packed = fromBase64url(fragment.slice(prefix.length));
  } catch (err) {
    return err instanceof Error && err.message.startsWith('it ') ? err : new Error('it is not written as such a link is');
  }
  let bytes;
  try {
    bytes = await streamed(packed, new DecompressionStream('deflate-raw'), largestCircuit);
  } catch (err) {
    return err.message && err.message.startsWith('it holds') ? err : new Error('its circuit is damaged (it does not inflate)');
  }
  const why = notText(bytes);
  return why ? new Error(why) : bytes;
}

// Before the program starts: the command line's argument for the circuit
// of the page's own link, placed in the program's files, or none. A link
// whose circuit cannot be had is said in Messages and opens nothing.
export async function placeLinkedCircuit() {
  const got = await linkedCircuit(location.hash);
  if (got === null) return [];
  if (got instanceof Error) {
    showMessage("logicpad: the link's circuit could not be opened: " + got.message + '.');
    return [];
  }
  const FS = program.files();
  try { FS.mkdir('/site'); } catch (e) { /* already there */ }
  FS.writeFile(sharedPath, got);
  return [sharedPath];
}

const said = document.getElementById('share-said');
const field = document.getElementById('share-link');

document.getElementById('copy-link').addEventListener('click', async () => {
  const fileText = program.circuitText();
  if (fileText === '' && !program.started()) return;
  const link = await circuitLink(fileText);
  field.value = link;
  field.hidden = false;
  try {
    await navigator.clipboard.writeText(link);
    said.textContent = 'The link to the circuit on screen is copied (' + link.length + ' characters).';
  } catch (err) {
    said.textContent = 'Copy the link from the field: this browser did not let the page copy it.';
    field.select();
  }
});
