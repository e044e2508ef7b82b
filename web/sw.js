// The site's files kept in the browser, so that the page starts with no
// network once it has been visited. The build puts two lines above this:
// `version`, a digest of every file of the site, and `siteDigests`, each
// file's path relative to this worker with the SHA-256 of its bytes.
//
// Each build's files live in a cache of their own, filled whole before the
// build is used, and a page is served its files from one build only: the
// one its index.html came from, never a new page with an old program. A new
// build takes over at once (a reload or Start again gets it); the build
// before it is kept for the pages loaded from it, until the next one comes.
// Exercise files fetched by a link come from the network when it answers,
// and from their last copy when it does not.
'use strict';

const siteFiles = Object.keys(siteDigests);
const buildPrefix = 'logicpad-build-';
const buildCache = buildPrefix + version;
const linkCache = 'logicpad-links';
const scope = new URL('./', self.location).href;
const siteUrls = new Set(siteFiles.map((f) => new URL(f, scope).href));
// Which build is in use and which came before it, kept across restarts of
// the worker.
const notes = 'logicpad-notes';
const inUseNote = scope + 'build-in-use';
const previousNote = scope + 'build-before';
// The pages whose index.html this worker served. Any other page it is asked
// for files by was loaded before this build took over.
const servedHere = new Set();

async function note(key) {
  const kept = await (await caches.open(notes)).match(key);
  return kept ? kept.text() : '';
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// FILE as this build made it, past the browser's HTTP cache so that no file
// of an older build slips in. A server that is being published to may hold
// some files of the next build or the last beside this one's: a file whose
// bytes are not this build's is refused like one that cannot be had.
async function fileOfThisBuild(file) {
  const response = await fetch(new Request(file, { cache: 'reload' }));
  if (!response.ok) throw new Error(file + ': ' + response.status);
  if ((await sha256(await response.clone().arrayBuffer())) !== siteDigests[file])
    throw new Error(file + ' is not the one this build made');
  return response;
}

// Every file is had and checked before any is kept: one that fails and
// the build is not taken at all (the worker before it, and its files, stay).
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(siteFiles.map(fileOfThisBuild));
    const cache = await caches.open(buildCache);
    try {
      await Promise.all(siteFiles.map((f, i) => cache.put(f, responses[i])));
    } catch (err) {
      await caches.delete(buildCache);
      throw err;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const inUse = await note(inUseNote);
    const before = inUse && inUse !== buildCache ? inUse : await note(previousNote);
    const kept = await caches.open(notes);
    await kept.put(inUseNote, new Response(buildCache));
    await kept.put(previousNote, new Response(before));
    for (const name of await caches.keys())
      if (name.startsWith(buildPrefix) && name !== buildCache && name !== before) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The site's own name for URL: no query, and the folder is its index.html.
function siteName(url) {
  const u = new URL(url);
  u.search = '';
  u.hash = '';
  return u.href === scope ? scope + 'index.html' : u.href;
}

async function fromBuild(request, name) {
  const hit = name && (await (await caches.open(name)).match(siteName(request.url)));
  return hit || (await (await caches.open(buildCache)).match(siteName(request.url))) || fetch(request);
}

// A link's file: the network first, its last copy when that fails.
async function fromLink(request) {
  const cache = await caches.open(linkCache);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    else await cache.delete(request);
    return response;
  } catch (err) {
    const kept = await cache.match(request);
    if (kept) return kept;
    throw err;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(scope)) return;
  if (request.mode === 'navigate') {
    if (event.resultingClientId) servedHere.add(event.resultingClientId);
    event.respondWith(fromBuild(request, buildCache));
  } else if (siteUrls.has(siteName(request.url))) {
    event.respondWith((async () =>
      fromBuild(request, servedHere.has(event.clientId) ? buildCache : await note(previousNote)))());
  } else {
    event.respondWith(fromLink(request));
  }
});
