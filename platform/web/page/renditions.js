// Which rendition of a clip's picture the page plays, picked once as its element is made: the
// tallest the link carries with room to spare and the screen shows, a rendition kept whole in
// the offline cache before any other. The sound is one pair per clip, whatever the picture.
//   pick(url)                      -> { url, label, line }  the file the element loads
//   pick(url, { forKeeping: true }) the one to keep for offline: for this screen, any link
//   all(url)                       -> every rendition file's address of the clip, the source's too
//   throughput()                   -> { bps, from }  what a pick now goes by
'use strict';

(function () {
  // A rendition plays without stalls when its picture and the clip's sound take at most this
  // share of the measured throughput: the rest goes to the round trips, the next clips' first
  // blocks and the link's ups and downs.
  const HEADROOM = 0.7;
  const clipsBase = new URL('clips/', location.href);
  let list = {};          // clip (path under clips/) -> { sound_bps, renditions: lowest first }
  let measured = null;    // bits per second, as the service worker timed its blocks
  const whole = new Set();  // rendition files (paths under clips/) kept whole in the cache

  // The clip's path under clips/, or null for an address outside it.
  function keyOf(url) {
    let at;
    try {
      at = new URL(url, location.href);
    } catch {
      return null;
    }
    if (at.origin !== clipsBase.origin || !at.pathname.startsWith(clipsBase.pathname)) return null;
    try {
      return decodeURIComponent(at.pathname.slice(clipsBase.pathname.length));
    } catch {
      return null;
    }
  }

  const addressOf = (file) => new URL(file.split('/').map(encodeURIComponent).join('/'), clipsBase).href;
  // A listed file is one of the clips' own, under clips/.
  const usable = (r) => r && typeof r.file === 'string' && r.height > 0 && r.width > 0 &&
    r.bps >= 0 && keyOf(addressOf(r.file)) === r.file;

  // The throughput to pick from, and where it comes from: this site's own link as measured,
  // then the browser's guess (Chromium's stays near 1.4 Mbit/s on a link it has not sampled,
  // whatever its speed), then nothing, which plays the lowest.
  function throughput() {
    if (measured !== null) return { bps: measured, from: 'measured' };
    const loading = window.tapeplayLoading && window.tapeplayLoading.linkRate
      ? window.tapeplayLoading.linkRate() : null;
    if (loading) return { bps: loading, from: 'the game\'s download' };
    const connection = navigator.connection;
    if (connection && connection.downlink > 0) return { bps: connection.downlink * 1e6, from: 'the browser\'s downlink' };
    return { bps: 0, from: 'nothing measured yet' };
  }

  // The height in device pixels of the picture fitted into the clips' box.
  function screenHeight(source) {
    const box = document.getElementById('clips');
    const rect = box ? box.getBoundingClientRect() : null;
    const ratio = window.devicePixelRatio || 1;
    const width = (rect && rect.width > 0 ? rect.width : window.innerWidth) * ratio;
    const height = (rect && rect.height > 0 ? rect.height : window.innerHeight) * ratio;
    return Math.round(Math.min(height, (width * source.height) / source.width));
  }

  // The lowest rendition at least as tall as the screen shows, else the tallest.
  function forScreen(renditions, needed) {
    return renditions.find((r) => r.height >= needed) || renditions[renditions.length - 1];
  }

  // The listed entry of a clip's address, or null for a clip the list does not have.
  function entryOf(key) {
    return key !== null && Object.prototype.hasOwnProperty.call(list, key) ? list[key] : null;
  }

  function pick(url, { forKeeping = false } = {}) {
    const key = keyOf(url);
    const entry = entryOf(key);
    if (entry === null) {
      return { url, label: 'source', line: `rendition ${key || url}: the source, no others` };
    }
    const renditions = entry.renditions;
    const source = renditions[renditions.length - 1];
    const needed = screenHeight(source);
    const top = forScreen(renditions, needed);
    const shown = renditions.filter((r) => r.height <= top.height);
    const label = (r) => `${r.height}p`;
    const done = (r, why) => ({
      // The source by the very address the clip was opened with.
      url: r === source ? url : addressOf(r.file), label: label(r),
      line: `rendition ${key}: ${label(r)}${r === source ? ' (the source)' : ''} (${r.width}x${r.height}, ` +
            `${(r.bps / 1e6).toFixed(2)} Mbit/s) for a picture ${needed} px high, ${why}`,
    });
    // Kept whole: no download at all, online or off; the tallest of those the screen shows.
    const kept = renditions.filter((r) => whole.has(r.file));
    if (kept.length > 0) {
      const fitting = kept.filter((r) => r.height <= top.height);
      return done(fitting.length > 0 ? fitting[fitting.length - 1] : kept[0], 'kept for offline');
    }
    if (forKeeping) return done(top, 'to keep for offline');
    const link = throughput();
    const sound = entry.sound_bps || 0;
    const carried = shown.filter((r) => r.bps + sound <= HEADROOM * link.bps);
    const chosen = carried.length > 0 ? carried[carried.length - 1] : renditions[0];
    const rate = link.bps > 0 ? `${(link.bps / 1e6).toFixed(2)} Mbit/s ` : '';
    return done(chosen, `${rate}${link.from === 'measured' ? 'measured' : `from ${link.from}`}`);
  }

  function all(url) {
    const entry = entryOf(keyOf(url));
    if (entry === null) return [url];
    return entry.renditions.map((r) => addressOf(r.file));
  }

  // The worker's measure so far (a page opened again in the same visit keeps it), and what its
  // cache keeps whole, asked once the list is known; the worker tells of each later sample and
  // each clip file it completes.
  async function askWorker() {
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return;
    const worker = navigator.serviceWorker.controller;
    const rate = new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (event) => resolve(event.data);
      worker.postMessage({ type: 'throughput' }, [channel.port2]);
      setTimeout(() => resolve(null), 3000);
    }).then((answer) => {
      if (measured === null && answer && answer.bitsPerSecond > 0) measured = answer.bitsPerSecond;
    });
    await Promise.all([rate, askKept()]);
  }

  async function askKept() {
    if (!window.tapeplayOffline) return;
    const files = Object.values(list).flatMap((e) => e.renditions).map((r) => r.file);
    if (files.length === 0) return;
    // A worker that does not answer soon holds up nothing: the game then fetches.
    const shares = await Promise.race([
      window.tapeplayOffline.kept(files.map((f) => `clips/${f}`)),
      new Promise((resolve) => setTimeout(() => resolve({}), 3000)),
    ]);
    for (const file of files) if (shares[`clips/${file}`] === 1) whole.add(file);
  }

  if (navigator.serviceWorker) {
    navigator.serviceWorker.addEventListener('message', (event) => {
      const message = event.data || {};
      if (message.type === 'throughput' && message.bitsPerSecond > 0) measured = message.bitsPerSecond;
      if (message.type === 'clip-whole' && typeof message.clip === 'string') {
        const key = keyOf(new URL(message.clip, location.href).href);
        if (key !== null) whole.add(key);
      }
    });
  }

  // The game starts once the list is read (a site without one plays every clip's source).
  const ready = fetch('clips/renditions.json').then((response) => {
    if (!response.ok) throw new Error(`clips/renditions.json: ${response.status} ${response.statusText}`);
    return response.json();
  }).then((read) => {
    if (read && typeof read === 'object' && !Array.isArray(read)) {
      for (const [key, entry] of Object.entries(read)) {
        const renditions = entry && Array.isArray(entry.renditions) ? entry.renditions.filter(usable) : [];
        if (renditions.length > 0) {
          list[key] = { sound_bps: Number(entry.sound_bps) || 0,
                        renditions: renditions.sort((a, b) => a.height - b.height) };
        }
      }
    }
    return askWorker();
  }).catch((error) => {
    console.warn(`tapeplay: every clip plays its source: ${error.message}`);
  });

  window.tapeplayRenditions = { pick, all, ready, throughput };
})();
