// The service worker: the game's files cached at install, each clip's picture and sound added
// whole the first time it is played, and video's byte ranges answered from the cache, so the
// game plays offline.
'use strict';

const VERSION = '@TAPEPLAY_SITE_VERSION@';  // set by the build from the site's contents
const CACHE = `tapeplay-${VERSION}`;
const SHELL = [
  './', 'index.html', 'screen.js', 'input.js', 'controls.js', 'page.js', 'style.css', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'tapeplay.js', 'tapeplay.wasm', 'tapeplay.data', 'fonts/DejaVuSans.ttf',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

// Caches of older builds go once this one is in charge.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tapeplay-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// A slice of a whole cached response, as a media element asked for it.
async function partial(response, range) {
  const body = await response.arrayBuffer();
  const size = body.byteLength;
  const match = /^bytes=(\d*)-(\d*)$/.exec(range);
  let start = 0;
  let end = size - 1;
  if (match && match[1] !== '') {
    start = Number(match[1]);
    if (match[2] !== '') end = Math.min(Number(match[2]), size - 1);
  } else if (match && match[2] !== '') {
    start = Math.max(0, size - Number(match[2]));
  } else {
    return new Response(null, { status: 416, headers: { 'Content-Range': `bytes */${size}` } });
  }
  if (start > end || start >= size) {
    return new Response(null, { status: 416, headers: { 'Content-Range': `bytes */${size}` } });
  }
  return new Response(body.slice(start, end + 1), {
    status: 206,
    headers: {
      'Content-Type': response.headers.get('Content-Type') || 'video/mp4',
      'Content-Range': `bytes ${start}-${end}/${size}`,
      'Content-Length': String(end - start + 1),
      'Accept-Ranges': 'bytes',
    },
  });
}

const adding = new Map();  // clip address -> its whole download into the cache

async function clip(request) {
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  url.search = '';
  const cached = await cache.match(url.href);
  if (cached) {
    const range = request.headers.get('Range');
    return range ? partial(cached, range) : cached;
  }
  // Played for the first time: from the network now, and the whole file into the cache, once
  // however many ranges the element asks for meanwhile (a second copy in flight could replace
  // a finished one with a cut-off one).
  if (!adding.has(url.href)) {
    adding.set(url.href, cache.add(url.href).catch(() => {}).finally(() => adding.delete(url.href)));
  }
  return fetch(request);
}

// The game's own files come from the cache; anything else from the network while there is one.
async function shell(request) {
  const cached = await caches.match(request, { ignoreSearch: true });
  return cached || fetch(request);
}

async function other(request) {
  try {
    return await fetch(request);
  } catch (error) {
    const cached = await caches.match(request);
    if (cached) return cached;
    throw error;
  }
}

const shellPaths = new Set(SHELL.map((file) => new URL(file, self.registration.scope).pathname));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.endsWith('.mp4') || url.pathname.endsWith('.m4a')) {
    event.respondWith(clip(request));
  } else {
    event.respondWith(shellPaths.has(url.pathname) ? shell(request) : other(request));
  }
});
