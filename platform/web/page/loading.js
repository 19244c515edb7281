// The loading screen, drawn by the HTML itself before the game's module runs: the game's
// download with its progress, gone with the game's first frame.
'use strict';

(function () {
  const screen = document.getElementById('loading-screen');
  const fill = screen.querySelector('.fill');
  const parts = new Map();  // file -> { loaded, total }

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

  // Fetches a file for the module, counting its bytes as they come.
  async function fetchCounted(file) {
    const response = await fetch(file, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
    const length = Number(response.headers.get('Content-Length')) || 0;
    const encoded = response.headers.get('Content-Encoding');
    const part = { loaded: 0, total: encoded ? 0 : length };
    parts.set(file, part);
    if (!response.body) return response.arrayBuffer();
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { value, done } = await reader.read();
      if (done) break;
      chunks.push(value);
      part.loaded += value.byteLength;
      show();
    }
    const bytes = new Uint8Array(part.loaded);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    return bytes.buffer;
  }

  window.tapeplayLoading = {
    fetchCounted,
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
