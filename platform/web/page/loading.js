// The loading screen, drawn by the HTML itself before the game's module runs: the game's
// download with its progress, gone with the game's first frame.
'use strict';

(function () {
  const screen = document.getElementById('loading-screen');
  const fill = screen.querySelector('.fill');
  const parts = new Map();  // file -> { loaded, total }
  let rate = null;  // bits per second the game's code came in at, when it came over the link

  function show() {
    let loaded = 0;
    let total = 0;
    for (const part of parts.values()) {
      loaded += part.loaded;
      total += part.total;
    }
    // Without every file's size (a host that compresses sends none) the bar only moves on.
    const share = total > 0 && [...parts.values()].every((p) => p.total > 0) ? loaded / total : null;
    if (share !== null) {
      fill.style.width = `${Math.round(Math.min(1, share) * 100)}%`;
      screen.setAttribute('aria-valuenow', String(Math.round(Math.min(1, share) * 100)));
    }
  }

  // The game's code for the module: fetched here and compiled as it streams in, its bytes
  // counted on the way.
  async function instantiate(file, imports) {
    // Served by the service worker, the code comes from its cache, which says nothing of the link.
    const overTheLink = !(navigator.serviceWorker && navigator.serviceWorker.controller);
    const asked = performance.now();
    const response = await fetch(file, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
    const length = Number(response.headers.get('Content-Length')) || 0;
    const part = { loaded: 0, total: response.headers.get('Content-Encoding') ? 0 : length };
    parts.set(file, part);
    show();
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        part.loaded += chunk.byteLength;
        show();
        // Kept up to date as the bytes come: not every engine's compiler lets the stream flush.
        const seconds = (performance.now() - asked) / 1000;
        if (overTheLink && seconds > 0) rate = (part.loaded * 8) / seconds;
        controller.enqueue(chunk);
      },
    }));
    const streamed = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
    if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(streamed, imports);
    return WebAssembly.instantiate(await streamed.arrayBuffer(), imports);
  }

  window.tapeplayLoading = {
    instantiate,
    linkRate: () => rate,
    // The module's own report of its data file: "Downloading data... (LOADED/TOTAL)".
    status(text) {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) {
        parts.set('data', { loaded: Number(m[1]), total: Number(m[2]) });
        show();
      }
    },
    failed(message) {
      screen.querySelector('.status').textContent = `The game could not load: ${message}`;
    },
    done() {
      screen.hidden = true;
    },
  };
})();
