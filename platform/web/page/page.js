// The page's side of the game: starts the module with the URL's options, collects the engine's
// lines for the console and for tests, and offers sound where the browser blocked it.
//   ?script=FILE  play FILE (a play script, a path on this site) on the virtual clock and write
//                 the trace
//   ?seed=N       seed of the random generators (default 1)
//   ?dev=1        show the developer panel
//   ?story=NAME   play the example story NAME (one of the packed ones) instead of the game
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const badge = document.getElementById('sound-badge');

  // What tests read: every line, and the end of a script's run.
  const hook = {
    lines: [],
    scriptOver: false,
    failure: null,
    listeners: [],
    line(text) {
      this.lines.push(text);
      for (const listen of this.listeners) listen(text);
    },
    scriptEnd(failure) {
      this.scriptOver = true;
      this.failure = failure || null;
    },
    soundBlocked(blocked) {
      badge.hidden = !blocked;
    },
    // Metrics: each engine frame's main-thread time, the time of the last input, and each
    // clip's start: when the frame that brings its element up (holding the clip's first frame)
    // begins, the frames its playback presents after that, and the last frame the clip before
    // it presented, where that one was still playing or had just ended.
    frameTimes: [],
    frameTime(ms) {
      if (this.frameTimes.length < 100000) this.frameTimes.push(ms);
    },
    firstDrawAt: null,
    lastInputAt: null,
    clipStarts: [],
    clipStarted(el, previous) {
      const at = performance.now();
      // The clip by its own address; the picture by its rendition's.
      const start = { url: el.tapeplayUrl ? new URL(el.tapeplayUrl, location.href).href : el.currentSrc || el.src,
                      picture: el.currentSrc || el.src, at, input: this.lastInputAt, shownAt: null,
                      firstFrame: null, frames: [], before: null, soundAt: null,
                      pausedAt: window.tapeplayClips && window.tapeplayClips.paused ? at : null };
      const last = this.clipStarts.length > 0 ? this.clipStarts[this.clipStarts.length - 1] : null;
      // Playing into the switch, or ended just before it with no input since: the story's own
      // chain. A clip that ended into a question is held by the player, not by the switch.
      const endedAt = previous ? previous.tapeplayEndedAt : undefined;
      const chained = endedAt !== undefined && at - endedAt < 100 &&
                      (this.lastInputAt === null || this.lastInputAt < endedAt);
      if (previous && last && last.element === previous && last.frames.length > 0 &&
          (!previous.paused || chained)) {
        start.before = last.frames[last.frames.length - 1];
      }
      if (last) delete last.element;
      start.element = el;
      el.tapeplayStart = start;
      if (!el.tapeplayEndTimed) {
        el.tapeplayEndTimed = true;
        el.addEventListener('ended', () => { el.tapeplayEndedAt = performance.now(); });
      }
      // What the element shows as it comes up: its first frame, above every other clip.
      const others = [...(el.parentNode ? el.parentNode.children : [])].filter((e) => e !== el);
      const clips = window.tapeplayClips;
      const sound = clips ? clips.sounds[clips.current] : null;
      start.hasSound = !!(sound && sound.buffer);
      start.heldFirstFrame = el.readyState >= 2 && el.currentTime === 0 &&
        others.every((e) => Number(e.style.zIndex) < Number(el.style.zIndex));
      this.clipStarts.push(start);
      requestAnimationFrame((t) => { start.shownAt = t; });
      if (!el.requestVideoFrameCallback) return;
      const follow = (now, meta) => {
        const shown = meta.expectedDisplayTime || now;
        if (start.firstFrame === null) start.firstFrame = shown;
        if (start.frames.length < 600) start.frames.push(shown);
        // Followed through pauses (a shown ad, a hidden page) until the element goes or starts
        // again.
        if (el.isConnected && el.tapeplayStart === start) el.requestVideoFrameCallback(follow);
      };
      el.requestVideoFrameCallback(follow);
    },
    // A clip's sound began playing (again, after a pause or a stall): the first time counts.
    soundStarted(el) {
      const start = el.tapeplayStart;
      if (start && start.soundAt === null) start.soundAt = performance.now();
    },
    // The game paused (an ad, a hidden page): the clip playing then is held.
    clipsPaused() {
      const last = this.clipStarts[this.clipStarts.length - 1];
      if (last && last.pausedAt === null) last.pausedAt = performance.now();
    },
    endedClips: [],  // each clip that played to its end in its element, by its address
    clipEnded(url) {
      this.endedClips.push(url);
    },
    frames: 0,
    lastDrawList: null,
    frameDrawn(list) {
      if (this.frames === 0) {
        this.firstDrawAt = performance.now();
        window.tapeplayLoading.done();
      }
      this.frames += 1;
      this.lastDrawList = list;
    },
  };
  window.tapeplay = hook;

  // The page's uncaught errors, for tests in every engine (not every browser driver reports
  // them).
  hook.errors = [];
  window.addEventListener('error', (event) => {
    if (!(event instanceof ErrorEvent)) return;  // a resource that failed to load
    hook.errors.push(`${event.message} (${event.filename}:${event.lineno})`);
  });
  window.addEventListener('unhandledrejection', (event) => {
    // Only some engines' stacks begin with the message.
    const text = String(event.reason);
    const stack = event.reason && event.reason.stack;
    const told = stack && !stack.startsWith(text) ? `${text}\n${stack}` : stack || text;
    hook.errors.push(`unhandled rejection: ${told}`);
  });

  // Installed or not, the page plays offline once visited (sw=0 leaves the worker out).
  if ('serviceWorker' in navigator && params.get('sw') !== '0') {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn(`tapeplay: no offline play: ${error.message}`);
    });
  }

  // Browsers start sound only inside a user gesture: each one offers it to the clips (a tap on
  // the sound badge too, which hides once sound plays).
  const unlock = () => {
    if (window.tapeplayClips) window.tapeplayClips.unlock();
  };
  for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  }

  const fontReady = document.fonts ? document.fonts.load('16px "DejaVu Sans"').catch(() => {})
                                   : Promise.resolve();
  const args = [];
  const seed = params.get('seed');
  if (seed !== null) args.push('--seed', seed);
  if (params.get('dev') === '1') args.push('--dev');
  const script = params.get('script');
  // An example story is opened by the name of one the build packed (stories.json, written by
  // the build), each as its data package NAME.js; the name is never a path.
  const storyName = params.get('story');
  let storyPackage = null;

  // A play script is run only from this site: the address a path names here, never another
  // host's (http://other/x, //other/x) or a data: or blob: text a link could carry.
  function ownAddress(value) {
    let url;
    try {
      url = new URL(value, location.href);
    } catch {
      return null;
    }
    return url.protocol === location.protocol && url.origin === location.origin ? url.href : null;
  }

  function start(scriptText) {
    if (scriptText !== null) args.push('--script', '/script.play');
    window.Module = {
      arguments: args,
      preRun: [() => {
        if (scriptText !== null) window.Module.FS.writeFile('/script.play', scriptText);
        // Text is measured in the web font, so the game starts once it is there; the module
        // downloads and compiles meanwhile.
        window.Module.addRunDependency('font');
        fontReady.then(() => window.Module.removeRunDependency('font'));
        // Each clip's rendition is picked from the list as its element is made.
        window.Module.addRunDependency('renditions');
        window.tapeplayRenditions.ready.then(() => window.Module.removeRunDependency('renditions'));
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      setStatus: (text) => window.tapeplayLoading.status(text),
      // The module's code comes through the loading screen, which counts it as it streams in.
      instantiateWasm: (imports, receive) => {
        window.tapeplayLoading.instantiate('tapeplay.wasm', imports)
          .then((made) => receive(made.instance, made.module), (error) => {
            window.tapeplayLoading.failed(error.message);
            console.error(`tapeplay: ${error.message}`);
          });
        return {};
      },
    };
    const module = document.createElement('script');
    module.src = 'tapeplay.js';
    if (storyPackage === null) {
      document.body.appendChild(module);
      return;
    }
    // The story's package registers its files with the module before the module starts.
    const pack = document.createElement('script');
    pack.src = storyPackage;
    pack.onload = () => document.body.appendChild(module);
    pack.onerror = () => hook.line(`error: ${storyPackage}: the story could not be loaded`);
    document.body.appendChild(pack);
  }

  const refuse = (message) => {
    hook.line(`error: ${message}`);
    hook.scriptEnd(message);
  };

  // The packed stories' names, or none when the list cannot be read.
  function packedStories() {
    return fetch('stories.json').then((response) => {
      if (!response.ok) throw new Error(`stories.json: ${response.status} ${response.statusText}`);
      return response.json();
    }).then((list) => (list && Array.isArray(list.stories) ? list.stories : []));
  }

  function launch() {
    if (script === null) {
      start(null);
      return;
    }
    const address = ownAddress(script);
    if (address === null) {
      refuse(`?script= takes a path on this site, not ${JSON.stringify(script)}`);
    } else {
      fetch(address).then((response) => {
        if (!response.ok) throw new Error(`${script}: ${response.status} ${response.statusText}`);
        // A path of the site that redirects elsewhere is no script of the site either.
        if (ownAddress(response.url) === null) throw new Error(`${script}: redirected off the site`);
        return response.text();
      }).then(start, (error) => refuse(error.message));
    }
  }

  if (storyName === null) {
    launch();
  } else {
    packedStories().then((stories) => {
      if (!stories.includes(storyName)) {
        hook.line(`error: there is no story '${storyName}'; the stories: ${stories.join(', ')}`);
        hook.scriptEnd(`no story '${storyName}'`);
        return;
      }
      storyPackage = `${storyName}.js`;
      args.push('--story', storyName);
      launch();
    }, (error) => refuse(`the stories could not be listed: ${error.message}`));
  }
})();
