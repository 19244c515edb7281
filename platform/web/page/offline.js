// What the page knows of its offline store: how much of each clip the service worker keeps,
// whether an episode's clips all play offline, "keep for offline" on the menu, storage asked to
// persist, and a notice when the phone has no room left for clips.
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

  // A question to the worker that controls the page, answered on a port; null without one, or
  // when it does not answer within the time.
  function ask(message, timeout) {
    const worker = 'serviceWorker' in navigator ? navigator.serviceWorker.controller : null;
    if (!worker) return Promise.resolve(null);
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      const timer = setTimeout(() => resolve(null), timeout);
      channel.port1.onmessage = (event) => {
        clearTimeout(timer);
        resolve(event.data);
      };
      worker.postMessage(message, [channel.port2]);
    });
  }

  // A clip's files: its picture (any of its renditions) and its sound, NAME.m4a with its head.
  function filesOf(url) {
    const renditions = window.tapeplayRenditions;
    return {
      pictures: renditions ? renditions.all(url) : [url],
      sound: [url.replace(/\.mp4$/i, '.m4a'), url.replace(/\.mp4$/i, '.head.m4a')],
    };
  }

  // A clip is kept whole with one of its pictures and every sound file the site has for it.
  function keptWhole(file, state) {
    const whole = (name) => state[name] && state[name].share === 1;
    return file.pictures.some(whole) && file.sound.every((name) => state[name] === null || whole(name));
  }

  const namesOf = (files) => [...new Set(files.flatMap((f) => f.pictures.concat(f.sound)))];

  // Whether every one of these clips plays without a network.
  async function whole(clips) {
    const files = clips.map(filesOf);
    const state = await ask({ type: 'stored', clips: namesOf(files) }, 5000);
    return state !== null && files.every((file) => keptWhole(file, state));
  }

  // "Keep for offline" on the menu: one control per episode, over the menu's free left side
  // beside its episode button where that is tall enough for a finger, else in a column below
  // the picture (an upright phone). What the player asked to keep is remembered, so a reload
  // goes on with it; the progress is read back from the worker's store.
  const panel = document.getElementById('keep-panel');
  const WISHES = 'tapeplay.keeping';
  let offers = [];
  // name -> { button, clips, files, keeping, share, missing, kept, full, running }, kept across
  // menus
  const episodes = new Map();

  function wishes() {
    try {
      const list = JSON.parse(localStorage.getItem(WISHES) || '[]');
      return Array.isArray(list) ? list : [];
    } catch {
      return [];
    }
  }
  function wish(name, keep) {
    const list = wishes().filter((n) => n !== name);
    if (keep) list.push(name);
    try {
      localStorage.setItem(WISHES, JSON.stringify(list));
    } catch {
      // A page without storage keeps on until it is left.
    }
  }

  // The files kept for an episode: the picture picked for this screen (no network cap) and
  // its sound.
  function keepFiles(clips) {
    const renditions = window.tapeplayRenditions;
    return namesOf(clips.map((url) => {
      const file = filesOf(url);
      const picked = renditions && renditions.pick ? renditions.pick(url, { forKeeping: true }) : null;
      return { pictures: [picked && picked.url ? picked.url : url], sound: file.sound };
    }));
  }

  function show(episode) {
    const { button } = episode;
    const percent = `${Math.floor(episode.share * 100)}%`;
    let text;
    if (episode.kept) text = 'Kept for offline \u2713';
    else if (episode.full) text = 'No room left on this phone';
    else if (episode.keeping) text = navigator.onLine === false ? `Waiting for a connection\u2026 ${percent}`
                                                                 : `Keeping\u2026 ${percent}`;
    else text = episode.share > 0 ? `Keep for offline (${percent} kept)` : 'Keep for offline';
    button.querySelector('.state').textContent = text;
    button.setAttribute('aria-label', `${episode.name}: ${text}`);
    button.setAttribute('aria-pressed', episode.keeping || episode.kept ? 'true' : 'false');
    button.classList.toggle('kept', episode.kept);
    button.disabled = episode.kept;
  }

  // The share of the episode's kept files, by bytes, and whether it plays offline.
  function update(episode, state) {
    if (!state) return;
    let bytes = 0;
    let size = 0;
    for (const name of episode.files) {
      if (!state[name]) continue;
      bytes += state[name].bytes;
      size += state[name].size;
    }
    episode.share = size > 0 ? bytes / size : 0;
    episode.missing = size - bytes;
    episode.kept = episode.clips.map(filesOf).every((file) => keptWhole(file, state));
  }

  async function refresh(episode) {
    const names = [...new Set(episode.files.concat(namesOf(episode.clips.map(filesOf))))];
    update(episode, await ask({ type: 'stored', clips: names }, 5000));
    show(episode);
  }

  // Asks the worker for one slice of keeping after another until the episode is kept, the
  // player stops it or the phone is full; offline it waits for the connection.
  async function keepOn(episode) {
    if (episode.running) return;
    episode.running = true;
    try {
      // An episode the phone has no room for is not begun: better said now than at 90%.
      if (navigator.storage && navigator.storage.estimate && episode.missing > 0) {
        const { usage = 0, quota = Infinity } = await navigator.storage.estimate().catch(() => ({}));
        if (quota - usage < episode.missing) {
          episode.full = true;
          episode.keeping = false;
          wish(episode.name, false);
          full();
        }
      }
      while (episode.keeping && !episode.kept) {
        if (navigator.onLine === false) {
          show(episode);
          await new Promise((resolve) => window.addEventListener('online', resolve, { once: true }));
          continue;
        }
        const before = episode.share;
        const answer = await ask({ type: 'keep', clips: episode.files }, 60000);
        if (answer === null) break;  // no worker: nothing can be kept
        await refresh(episode);
        if (answer.full) {
          episode.full = true;
          episode.keeping = false;
          wish(episode.name, false);
          full();
        } else if (episode.share === before && !episode.kept) {
          await new Promise((resolve) => setTimeout(resolve, 3000));  // the link is busy or down
        }
      }
      if (episode.kept) wish(episode.name, false);
    } finally {
      episode.running = false;
      show(episode);
    }
  }

  function place() {
    if (panel.hidden) return;
    const width = window.innerWidth;
    const height = window.innerHeight;
    const w = Math.min(width, height * 16 / 9);
    const h = w * 9 / 16;
    const left = (width - w) / 2;
    const top = (height - h) / 2;
    const rowHeight = h * 90 / 720;
    const beside = rowHeight >= 44;
    panel.classList.toggle('beside', beside);
    [...panel.children].forEach((button, i) => {
      if (beside) {
        // Left of the episode buttons (canvas x 490) and clear of the menu's dialogs (x 340),
        // on the buttons' rows (y 250, 370, 490).
        button.style.left = `${left + w * 40 / 1280}px`;
        button.style.top = `${top + h * (250 + 120 * i) / 720}px`;
        button.style.width = `${w * 280 / 1280}px`;
        button.style.height = `${rowHeight}px`;
      } else {
        button.style.left = `${Math.max(12, left + 12)}px`;
        button.style.top = `${top + h + 12 + 56 * i}px`;
        button.style.width = `${Math.min(360, width - 24)}px`;
        button.style.height = '48px';
      }
    });
  }

  // The menu's offer: shown while the menu is up and the page has a worker to keep clips in.
  // Keeping goes on in the background when the menu goes.
  function offer(list) {
    offers = Array.isArray(list) ? list.filter((o) => o && Array.isArray(o.clips) && o.clips.length > 0) : [];
    panel.textContent = '';
    const canKeep = 'serviceWorker' in navigator && navigator.serviceWorker.controller !== null;
    panel.hidden = offers.length === 0 || !canKeep;
    if (panel.hidden) return;
    const wanted = wishes();
    for (const { name, clips } of offers) {
      let episode = episodes.get(name);
      if (!episode) {
        episode = { name, keeping: wanted.includes(name), share: 0, missing: 0, kept: false,
                    full: false, running: false };
        episodes.set(name, episode);
      }
      episode.clips = clips;
      episode.files = keepFiles(clips);
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'keep';
      const label = document.createElement('span');
      label.className = 'episode';
      label.textContent = `${name}: `;
      const state = document.createElement('span');
      state.className = 'state';
      button.append(label, state);
      episode.button = button;
      button.addEventListener('click', () => {
        if (episode.kept) return;
        episode.keeping = !episode.keeping;
        episode.full = false;
        wish(name, episode.keeping);
        show(episode);
        if (episode.keeping) keepOn(episode);
      });
      show(episode);
      panel.appendChild(button);
      refresh(episode).then(() => {
        if (episode.keeping) keepOn(episode);
      });
    }
    place();
  }

  window.addEventListener('resize', place);
  window.addEventListener('offline', () => episodes.forEach(show));
  // A first visit's worker takes the page over after the menu may be up.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('controllerchange', () => offer(offers));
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

  window.tapeplayOffline = { kept, whole, offer };
})();
