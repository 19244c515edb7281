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
const SHELL = [
  './', 'index.html', 'screen.js', 'input.js', 'controls.js', 'offline.js', 'page.js', 'style.css',
  'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'tapeplay.js', 'tapeplay.wasm', 'tapeplay.data', 'fonts/DejaVuSans.ttf',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

// The clip a request names, with its digest and size, or null for a file the build did not lay out.
function clipOf(url) {
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return null;
  const name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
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
    (await keptBlocks(clip)).add(n);
  } catch (error) {
    // A full phone keeps playing online; the page says why nothing more is kept.
    if (error && error.name === 'QuotaExceededError') {
      storageFull = true;
      tell({ type: 'storage-full' });
    }
  }
}

// Bytes first..last (inclusive) of a clip as a stream pulled at the reader's pace: kept blocks
// from the cache, the others from the network, each whole block fetched kept as it completes.
// The first block's source is opened before the answer, so a clip that cannot come from either
// fails as a fetch does, not halfway through its body.
async function clipBytes(clip, first, last) {
  let at = first;
  let network = null;  // { reader, block, buffer, filled, upTo } while a run of blocks streams in
  const stopNetwork = () => {
    if (network) network.reader.cancel().catch(() => {});
    network = null;
  };
  // A request that ends inside a block still has that block come in whole and kept, so the
  // next request for it is answered from the cache.
  const finishBlock = () => {
    const run = network;
    network = null;
    if (!run || run.skip > 0) {
      if (run) run.reader.cancel().catch(() => {});
      return;
    }
    (async () => {
      while (run.filled < run.buffer.byteLength) {
        const { value, done } = await run.reader.read();
        if (done) return;
        const part = value.subarray(0, run.buffer.byteLength - run.filled);
        run.buffer.set(part, run.filled);
        run.filled += part.byteLength;
      }
      run.reader.cancel().catch(() => {});
      await keep(clip, run.block, run.buffer);
    })().catch(() => {});
  };
  const startNetwork = async (n, blocks) => {
    // From block n's start to the next kept block (or the request's end), so whole blocks come in.
    let end = n;
    const lastBlock = Math.floor(last / BLOCK);
    while (end < lastBlock && !blocks.has(end + 1)) end += 1;
    const from = n * BLOCK;
    const to = Math.min(clip.size, (end + 1) * BLOCK) - 1;
    const response = await fetch(clip.href, { headers: { Range: `bytes=${from}-${to}` }, cache: 'no-store' });
    if (response.status !== 206 && response.status !== 200) {
      throw new Error(`${clip.name}: ${response.status} ${response.statusText}`);
    }
    // A server that ignores ranges sends the whole file: the bytes before ours are skipped.
    network = { reader: response.body.getReader(), block: n, filled: 0, upTo: to,
                skip: response.status === 200 ? from : 0,
                buffer: new Uint8Array(Math.min(BLOCK, clip.size - from)) };
  };
  const firstBlock = Math.floor(first / BLOCK);
  const blocks = await keptBlocks(clip);
  if (!blocks.has(firstBlock)) await startNetwork(firstBlock, blocks);
  return new ReadableStream({
    async pull(controller) {
      try {
        if (at > last) {
          finishBlock();
          controller.close();
          return;
        }
        const n = Math.floor(at / BLOCK);
        const blocks = await keptBlocks(clip);
        if (!network && blocks.has(n)) {
          const cache = await caches.open(CLIP_CACHE);
          const cached = await cache.match(blockKey(clip, n));
          if (cached) {
            const offset = at - n * BLOCK;
            const end = Math.min(last + 1, (n + 1) * BLOCK) - n * BLOCK;
            const slice = (await cached.blob()).slice(offset, end);
            controller.enqueue(new Uint8Array(await slice.arrayBuffer()));
            at += end - offset;
            return;
          }
          blocks.delete(n);  // evicted under the worker's feet: fetched again
        }
        if (!network) await startNetwork(n, blocks);
        const { value, done } = await network.reader.read();
        if (done) {
          if (at <= Math.min(last, network.upTo)) throw new Error(`${clip.name}: the download was cut short`);
          network = null;
          return;
        }
        let chunk = value;
        if (network.skip > 0) {
          const dropped = Math.min(network.skip, chunk.byteLength);
          network.skip -= dropped;
          chunk = chunk.subarray(dropped);
        }
        while (chunk.byteLength > 0 && network) {
          const room = network.buffer.byteLength - network.filled;
          const part = chunk.subarray(0, room);
          const partStart = network.block * BLOCK + network.filled;
          network.buffer.set(part, network.filled);
          network.filled += part.byteLength;
          // What the reader asked for of this part.
          const from = Math.max(at, partStart) - partStart;
          const to = Math.min(last + 1, partStart + part.byteLength) - partStart;
          if (to > from) {
            controller.enqueue(part.slice(from, to));
            at = partStart + to;
          }
          if (network.filled === network.buffer.byteLength) {
            keep(clip, network.block, network.buffer);
            const next = network.block + 1;
            const nextStart = next * BLOCK;
            if (nextStart > network.upTo) {
              network = null;
            } else {
              network.block = next;
              network.filled = 0;
              network.buffer = new Uint8Array(Math.min(BLOCK, clip.size - nextStart));
            }
          }
          chunk = chunk.subarray(part.byteLength);
        }
      } catch (error) {
        stopNetwork();
        controller.error(error);
      }
    },
    cancel() {
      stopNetwork();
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
  const shares = {};
  for (const name of names) {
    const clip = clipOf(new URL(name, self.registration.scope));
    shares[name] = clip === null ? 0 : (await keptBlocks(clip)).size / Math.max(1, clip.blocks);
  }
  return shares;
}

self.addEventListener('message', (event) => {
  const message = event.data || {};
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
