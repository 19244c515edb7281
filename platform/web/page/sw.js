// The service worker: the game's files cached at install, and each clip kept as it streams, in
// blocks of 1 MiB, so every byte of a clip comes down once and a clip plays offline once all its
// blocks are kept. A media element's byte ranges are answered block by block from the cache
// (a Blob slice, never the whole clip read) and from the network for the blocks not kept yet.
'use strict';

const VERSION = '@TAPEPLAY_SITE_VERSION@';  // set by the build from every file the site serves
const CACHE = `tapeplay-${VERSION}`;
// Each clip file's digest and size, from the build: a clip replaced under the same name has a
// new digest, so its old blocks are never served again.
const CLIPS = /* @TAPEPLAY_CLIPS@ */ {};
const CLIP_CACHE = 'tapeplay-clips';
const BLOCK = 1 << 20;
// The game's own files, cached at install: every file of the site outside clips/ and the clips'
// renditions.json, but no example story's package; listed by the build.
const SHELL = /* @TAPEPLAY_SHELL@ */ [];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

// The clip a request names, with its digest and size, or null for a file the build did not lay out.
function clipOf(url) {
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return null;
  let name;
  try {
    name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  } catch {
    return null;  // an address no clip has
  }
  const entry = Object.prototype.hasOwnProperty.call(CLIPS, name) ? CLIPS[name] : null;
  if (entry === null) return null;
  return { name, href: new URL(name, scope).href, digest: entry[0], size: entry[1],
           blocks: Math.ceil(entry[1] / BLOCK) };
}

const blockKey = (clip, n) => `${clip.href}?v=${clip.digest}&block=${n}`;

// The blocks of each clip kept in the cache, read from it once per worker.
const kept = new Map();  // clip href -> Promise of a Set of block numbers

function keptBlocks(clip) {
  if (!kept.has(clip.href)) {
    kept.set(clip.href, caches.open(CLIP_CACHE)
      .then((cache) => cache.keys(clip.href, { ignoreSearch: true }))
      .then((requests) => {
        const blocks = new Set();
        for (const request of requests) {
          const params = new URL(request.url).searchParams;
          if (params.get('v') === clip.digest) blocks.add(Number(params.get('block')));
        }
        return blocks;
      }));
  }
  return kept.get(clip.href);
}

let storageFull = false;

async function tell(message) {
  for (const client of await self.clients.matchAll({ type: 'window' })) client.postMessage(message);
}

async function keep(clip, n, bytes) {
  if (storageFull) return;
  try {
    const cache = await caches.open(CLIP_CACHE);
    await cache.put(blockKey(clip, n), new Response(bytes, {
      headers: { 'Content-Type': 'application/octet-stream', 'Content-Length': String(bytes.byteLength) },
    }));
    const blocks = await keptBlocks(clip);
    const had = blocks.size;
    blocks.add(n);
    // The page picks a clip's rendition kept whole over fetching another.
    if (had < clip.blocks && blocks.size === clip.blocks) tell({ type: 'clip-whole', clip: clip.name });
  } catch (error) {
    // A full phone keeps playing online; the page says why nothing more is kept.
    if (error && error.name === 'QuotaExceededError') {
      storageFull = true;
      tell({ type: 'storage-full' });
    }
  }
}

// Blocks come from the network one fetch each, through one queue: the clips playing first (and
// nothing else while one of theirs waits), then the first blocks of the prepared clips, which
// hold only those until they start. A block is read whole as soon as its fetch starts, so no
// connection waits on a paused element; every reader of a block shares its one download.
const HEAD_BLOCKS = 2;   // what a prepared clip holds before it starts: its first seconds
const NETWORK_SLOTS = 2;
const playing = new Set();  // clip hrefs the page plays now
// Clip hrefs the page holds prepared: past their first blocks they wait. A worker that starts
// afresh holds nothing, so what it does not know it loads.
const held = new Set();
const loads = new Map();    // block key -> its download
const queue = [];
let active = 0;
const startWaiters = new Map();  // clip href -> callbacks for when it starts playing

// Blocks kept for offline that no media element reads come last of all.
const KEEPING = 2;
const priority = (load) => (playing.has(load.clip.href) ? 0 : load.keepOnly ? KEEPING : 1);

function pump() {
  queue.sort((a, b) => priority(a) - priority(b) || a.order - b.order);
  // A block kept for offline gives the link up to any other; it is fetched again later.
  if (queue.some((l) => priority(l) < KEEPING)) {
    for (const l of loads.values()) if (l.running && priority(l) === KEEPING) l.controller.abort();
  }
  while (active < NETWORK_SLOTS && queue.length > 0) {
    const next = queue[0];
    // The playing clip's blocks have the link to themselves.
    const urgent = [...loads.values()].some((l) => l.running && priority(l) === 0);
    if (urgent && priority(next) !== 0) return;
    // Keeping for offline uses an idle link only, one block at a time.
    if (priority(next) === KEEPING && active > 0) return;
    queue.shift();
    run(next);
  }
}

// The link's throughput: the bytes of the blocks fetched over the time any of them was on its
// way (round trips included), told to the page, which picks renditions from it. Samples are
// averaged by the time they took, so a link that slows down shows within seconds however fast
// it was, and the lower of a quick and a slow average counts.
const SAMPLE_BYTES = 128 * 1024;  // a sample spans at least this much, so one round trip weighs little

function average(halfLifeSeconds) {
  const keep = Math.pow(0.5, 1 / halfLifeSeconds);
  let value = 0;
  let weight = 0;
  return {
    add(seconds, sample) {
      const old = Math.pow(keep, seconds);
      value = sample * (1 - old) + value * old;
      weight += seconds;
    },
    // Unbiased by the zero it starts from.
    get: () => (weight > 0 ? value / (1 - Math.pow(keep, weight)) : 0),
  };
}

// Small files (a scene's first seconds) come in short busy spells with the link idle between:
// a sample gathers the bytes and the busy time of as many spells as it takes to reach its size.
const link = { active: 0, since: 0, bytes: 0, carriedMs: 0, quick: average(2), slow: average(5) };

const linkRate = () => Math.min(link.quick.get(), link.slow.get());

function linkBusy() {
  if (link.active++ === 0) link.since = performance.now();
}

// A block's download is over: finished at lastByteAt, or cut short.
function linkIdle(finished, lastByteAt) {
  link.active -= 1;
  const ms = link.carriedMs + (lastByteAt - link.since);
  if (finished && link.bytes >= SAMPLE_BYTES && ms > 0) {
    const sample = (link.bytes * 8 * 1000) / ms;
    link.quick.add(ms / 1000, sample);
    link.slow.add(ms / 1000, sample);
    link.since = lastByteAt;
    link.bytes = 0;
    link.carriedMs = 0;
    tell({ type: 'throughput', bitsPerSecond: Math.round(linkRate()) });
  }
  // The spell is over: its time waits for the next spell's bytes.
  if (link.active === 0) link.carriedMs += Math.max(0, lastByteAt - link.since);
}

let order = 0;
function blockLoad(clip, n) {
  const key = blockKey(clip, n);
  let load = loads.get(key);
  if (load) return load;
  const size = Math.min(BLOCK, clip.size - n * BLOCK);
  load = { clip, n, key, order: order++, buffer: new Uint8Array(size), received: 0, done: false,
           error: null, running: false, readers: 0, controller: new AbortController(),
           wake: [], keepOnly: false };
  load.over = new Promise((resolve) => { load.finish = resolve; });
  loads.set(key, load);
  queue.push(load);
  pump();
  return load;
}

function settle(load) {
  const wake = load.wake;
  load.wake = [];
  for (const fn of wake) fn();
}

async function run(load) {
  active += 1;
  load.running = true;
  linkBusy();
  const from = load.n * BLOCK;
  const to = from + load.buffer.byteLength - 1;
  try {
    const response = await fetch(load.clip.href, {
      headers: { Range: `bytes=${from}-${to}` }, cache: 'no-store', signal: load.controller.signal,
    });
    if (response.status !== 206 && response.status !== 200) {
      throw new Error(`${load.clip.name}: ${response.status} ${response.statusText}`);
    }
    // A server that ignores ranges sends the whole file: the bytes before ours are skipped.
    let skip = response.status === 200 ? from : 0;
    const reader = response.body.getReader();
    while (load.received < load.buffer.byteLength) {
      const { value, done } = await reader.read();
      if (done) throw new Error(`${load.clip.name}: the download was cut short`);
      let chunk = value;
      if (skip > 0) {
        const dropped = Math.min(skip, chunk.byteLength);
        skip -= dropped;
        chunk = chunk.subarray(dropped);
      }
      chunk = chunk.subarray(0, load.buffer.byteLength - load.received);
      load.buffer.set(chunk, load.received);
      load.received += chunk.byteLength;
      link.bytes += chunk.byteLength;
      settle(load);
    }
    reader.cancel().catch(() => {});
    load.lastByteAt = performance.now();  // keeping it in the cache is no time on the link
    load.done = true;
    await keep(load.clip, load.n, load.buffer);
  } catch (error) {
    load.error = error;
  } finally {
    linkIdle(load.done, load.lastByteAt || performance.now());
    load.running = false;
    active -= 1;
    if (loads.get(load.key) === load) loads.delete(load.key);
    settle(load);
    load.finish();
    pump();
  }
}

// A reader lets go of a block; one nobody reads any more stops loading.
function leave(load) {
  load.readers -= 1;
  if (load.readers > 0 || load.done) return;
  const queued = queue.indexOf(load);
  if (queued >= 0) queue.splice(queued, 1);
  if (load.running) load.controller.abort();
  if (loads.get(load.key) === load) loads.delete(load.key);
  if (!load.running) load.finish();
}

// Resolves once the page no longer holds the clip.
function started(clip) {
  if (!held.has(clip.href)) return Promise.resolve();
  return new Promise((resolve) => {
    if (!startWaiters.has(clip.href)) startWaiters.set(clip.href, []);
    startWaiters.get(clip.href).push(resolve);
  });
}

// Bytes first..last (inclusive) of a clip as a stream pulled at the reader's pace: kept blocks
// as slices from the cache, the others as their downloads bring them. The first block's download
// has answered before the stream is handed over, so a clip that cannot come from either fails as
// a fetch does, not halfway through its body.
async function clipBytes(clip, first, last) {
  let at = first;
  let current = null;  // the block download being read
  let ahead = null;    // the next block's download, held by this stream until it moves on
  let cancelled = false;
  const blocks = await keptBlocks(clip);
  const take = (n) => {
    const load = blockLoad(clip, n);
    load.readers += 1;
    load.keepOnly = false;  // an element waits for it now
    return load;
  };
  const drop = () => {
    if (current) leave(current);
    current = null;
  };
  // Every piece of a download wakes its waiters; each waits on until its own byte has come.
  const wait = (load, past) => new Promise((resolve) => {
    const check = () => {
      if (load.received > past || load.done || load.error) resolve();
      else load.wake.push(check);
    };
    check();
  });
  const firstBlock = Math.floor(first / BLOCK);
  if (!blocks.has(firstBlock)) {
    current = take(firstBlock);
    await wait(current, first - firstBlock * BLOCK);
    if (current.error) {
      const error = current.error;
      drop();
      throw error;
    }
  }
  return new ReadableStream({
    async pull(controller) {
      try {
        if (at > last) {
          drop();
          controller.close();
          return;
        }
        const n = Math.floor(at / BLOCK);
        const blockStart = n * BLOCK;
        const end = Math.min(last + 1, blockStart + BLOCK) - blockStart;
        if (current === null && blocks.has(n)) {
          const cached = await (await caches.open(CLIP_CACHE)).match(blockKey(clip, n));
          if (cached) {
            const slice = (await cached.blob()).slice(at - blockStart, end);
            controller.enqueue(new Uint8Array(await slice.arrayBuffer()));
            at = blockStart + end;
            return;
          }
          blocks.delete(n);  // evicted under the worker's feet: fetched again
        }
        if (current === null) {
          // A prepared clip holds its first blocks only, until it plays.
          if (n >= HEAD_BLOCKS) await started(clip);
          if (cancelled) return;
          current = take(n);
        }
        const load = current;
        // The playing clip's next block comes in behind this one. The hold is this stream's
        // own: another stream reading the same block counts its own reader of the next.
        if (ahead === null && playing.has(clip.href) && n + 1 < clip.blocks && !blocks.has(n + 1)) {
          ahead = take(n + 1);
        }
        await wait(load, at - blockStart);
        if (load.error && load.received <= at - blockStart) throw load.error;
        const upTo = Math.min(end, load.received);
        controller.enqueue(load.buffer.slice(at - blockStart, upTo));
        at = blockStart + upTo;
        if (upTo === load.buffer.byteLength || at > last) {
          drop();
          if (ahead) {
            // Moving on: the prefetched block is this reader's now, or let go at the end.
            if (at <= last && Math.floor(at / BLOCK) === ahead.n) current = ahead;
            else leave(ahead);
            ahead = null;
          }
        }
      } catch (error) {
        if (ahead) leave(ahead);
        ahead = null;
        drop();
        controller.error(error);
      }
    },
    cancel() {
      cancelled = true;
      if (ahead) leave(ahead);
      ahead = null;
      drop();
    },
  }, { highWaterMark: 0 });
}

// A clip as a media element asks for it: a byte range (206) or the whole file (200).
async function clipResponse(request, clip) {
  const headers = { 'Content-Type': clip.name.endsWith('.m4a') ? 'audio/mp4' : 'video/mp4',
                    'Accept-Ranges': 'bytes' };
  const range = request.headers.get('Range');
  if (range === null) {
    return new Response(await clipBytes(clip, 0, clip.size - 1),
                        { status: 200, headers: { ...headers, 'Content-Length': String(clip.size) } });
  }
  const match = /^bytes=(\d*)-(\d*)$/.exec(range.trim());
  let start = -1;
  let end = clip.size - 1;
  if (match && match[1] !== '') {
    start = Number(match[1]);
    if (match[2] !== '') end = Math.min(Number(match[2]), clip.size - 1);
  } else if (match && match[2] !== '') {
    start = Math.max(0, clip.size - Number(match[2]));
  }
  if (start < 0 || start > end || start >= clip.size) {
    return new Response(null, { status: 416, headers: { 'Content-Range': `bytes */${clip.size}` } });
  }
  return new Response(await clipBytes(clip, start, end), {
    status: 206,
    headers: { ...headers, 'Content-Range': `bytes ${start}-${end}/${clip.size}`,
               'Content-Length': String(end - start + 1) },
  });
}

// How much of each clip is kept: the page asks before it plays offline and while it keeps an
// episode for offline.
async function keptShare(names) {
  const state = await stored(names);
  return Object.fromEntries(names.map((name) => [name, state[name] ? state[name].share : 0]));
}

// What the store holds of each file: its kept share, bytes and size, or null for a file the
// site does not have (a clip without sound has no sound files).
async function stored(names) {
  const state = {};
  for (const name of names) {
    const clip = clipOf(new URL(name, self.registration.scope));
    if (clip === null) {
      state[name] = null;
      continue;
    }
    const blocks = await keptBlocks(clip);
    const last = clip.blocks - 1;
    const bytes = [...blocks].reduce((sum, n) => sum + (n === last ? clip.size - last * BLOCK : BLOCK), 0);
    state[name] = { share: blocks.size / Math.max(1, clip.blocks), bytes, size: clip.size };
  }
  return state;
}

// Keeping for offline, as the player asked on the menu: the blocks of these files not kept yet,
// one at a time and only while nothing else loads, for at most a slice of time a message (a
// worker's event must not run long); the page asks again until all are kept.
const KEEP_SLICE = 20000;

async function keepWhole(names) {
  const until = Date.now() + KEEP_SLICE;
  for (const name of names) {
    const clip = clipOf(new URL(name, self.registration.scope));
    if (clip === null) continue;
    const blocks = await keptBlocks(clip);
    for (let n = 0; n < clip.blocks; ++n) {
      if (blocks.has(n)) continue;
      if (storageFull || Date.now() >= until) return;
      const load = blockLoad(clip, n);
      if (load.readers === 0) load.keepOnly = true;
      load.readers += 1;
      let timer = 0;
      const late = new Promise((resolve) => { timer = setTimeout(resolve, until - Date.now()); });
      await Promise.race([load.over, late]);
      clearTimeout(timer);
      const finished = !loads.has(load.key) || load.done;
      leave(load);
      if (!finished) return;  // the slice is over; the page asks again
      // A block that gave way to playback is fetched again; a network that fails ends the slice.
      if (load.error && load.error.name !== 'AbortError') return;
      if (load.error) n -= 1;
    }
  }
}

self.addEventListener('message', (event) => {
  const message = event.data || {};
  if (message.type === 'stored' && Array.isArray(message.clips) && event.ports[0]) {
    event.waitUntil(stored(message.clips).then((state) => event.ports[0].postMessage(state)));
  }
  if (message.type === 'keep' && Array.isArray(message.clips) && event.ports[0]) {
    event.waitUntil(keepWhole(message.clips).then(() => stored(message.clips))
      .then((state) => event.ports[0].postMessage({ state, full: storageFull })));
  }
  // The page names the clips it plays now and the ones it holds prepared.
  if (message.type === 'playing' && Array.isArray(message.clips)) {
    const hrefs = (names) => (Array.isArray(names) ? names : [])
      .map((name) => clipOf(new URL(name, self.registration.scope))).filter((c) => c !== null)
      .map((c) => c.href);
    playing.clear();
    held.clear();
    for (const href of hrefs(message.clips)) playing.add(href);
    for (const href of hrefs(message.held)) if (!playing.has(href)) held.add(href);
    for (const [href, waiting] of startWaiters) {
      if (held.has(href)) continue;
      startWaiters.delete(href);
      for (const resolve of waiting) resolve();
    }
    pump();
  }
  // The link's throughput as measured so far (0 before any sample), for a page that opens.
  if (message.type === 'throughput' && event.ports[0]) {
    event.ports[0].postMessage({ bitsPerSecond: Math.round(linkRate()) });
  }
  if (message.type === 'kept' && Array.isArray(message.clips) && event.ports[0]) {
    event.waitUntil(keptShare(message.clips).then((shares) => event.ports[0].postMessage(shares)));
  }
});

// Caches of older builds go once this one is in charge, and so do the blocks of clips the build
// no longer has or has replaced.
async function dropOld() {
  const keys = await caches.keys();
  await Promise.all(keys.filter((k) => k.startsWith('tapeplay-') && k !== CACHE && k !== CLIP_CACHE)
    .map((k) => caches.delete(k)));
  const cache = await caches.open(CLIP_CACHE);
  for (const request of await cache.keys()) {
    const url = new URL(request.url);
    const clip = clipOf(url);
    if (clip === null || url.searchParams.get('v') !== clip.digest) await cache.delete(request);
  }
}

self.addEventListener('activate', (event) => {
  event.waitUntil(dropOld().then(() => self.clients.claim()));
});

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
  const clip = clipOf(url);
  if (clip !== null) {
    event.respondWith(clipResponse(request, clip));
  } else {
    event.respondWith(shellPaths.has(url.pathname) ? shell(request) : other(request));
  }
});
