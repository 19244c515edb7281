// What the page knows of its offline store: how much of each clip the service worker keeps,
// storage asked to persist, and a notice when the phone has no room left for clips.
'use strict';

(function () {
  const notice = document.getElementById('storage-notice');
  // Below this much free room a clip of minutes no longer fits.
  const ROOM_NEEDED = 64 * 1024 * 1024;

  function full() {
    notice.textContent = 'This phone\'s storage is full: clips play online only and are not ' +
                         'kept for offline play.';
    notice.hidden = false;
    if (window.tapeplay) window.tapeplay.line('warning: storage is full; clips are not kept for offline play');
  }

  // Shares (0 to 1) of each clip address kept in the worker's cache; none without a worker.
  async function kept(clips) {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) {
      return Object.fromEntries(clips.map((c) => [c, 0]));
    }
    const worker = navigator.serviceWorker.controller;
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (event) => resolve(event.data);
      worker.postMessage({ type: 'kept', clips }, [channel.port2]);
    });
  }

  async function checkRoom() {
    if (!navigator.storage) return;
    // A kept store survives the browser's clean-ups of a full phone; browsers may say no.
    if (navigator.storage.persist) await navigator.storage.persist().catch(() => false);
    if (!navigator.storage.estimate) return;
    const { usage = 0, quota = Infinity } = await navigator.storage.estimate().catch(() => ({}));
    if (quota - usage < ROOM_NEEDED) full();
  }

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('message', (event) => {
      if (event.data && event.data.type === 'storage-full') full();
    });
    navigator.serviceWorker.ready.then(checkRoom).catch(() => {});
  }

  window.tapeplayOffline = { kept };
})();
