// The page's side of the game: starts the module with the URL's options, collects the engine's
// lines for the console and for tests, and offers sound where the browser blocked it.
//   ?script=FILE  play FILE (a play script) on the virtual clock and write the trace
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
    // Metrics: each engine frame's main-thread time, each clip's start and its first displayed
    // frame, and the time of the last input.
    frameTimes: [],
    frameTime(ms) {
      if (this.frameTimes.length < 100000) this.frameTimes.push(ms);
    },
    firstDrawAt: null,
    lastInputAt: null,
    clipStarts: [],
    clipStarted(el) {
      const start = { url: el.currentSrc || el.src, at: performance.now(), input: this.lastInputAt,
                      firstFrame: null, frames: [] };
      this.clipStarts.push(start);
      if (!el.requestVideoFrameCallback) return;
      const follow = (now, meta) => {
        if (start.firstFrame === null) start.firstFrame = meta.expectedDisplayTime || now;
        if (start.frames.length < 600) start.frames.push(meta.expectedDisplayTime || now);
        if (!el.paused && !el.ended) el.requestVideoFrameCallback(follow);
      };
      el.requestVideoFrameCallback(follow);
    },
    endedClips: [],  // each clip that played to its end in its element, by its address
    clipEnded(url) {
      this.endedClips.push(url);
    },
    frames: 0,
    lastDrawList: null,
    frameDrawn(list) {
      if (this.frames === 0) this.firstDrawAt = performance.now();
      this.frames += 1;
      this.lastDrawList = list;
    },
  };
  window.tapeplay = hook;

  // Installed or not, the page plays offline once visited (sw=0 leaves the worker out).
  if ('serviceWorker' in navigator && params.get('sw') !== '0') {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn(`tapeplay: no offline play: ${error.message}`);
    });
  }

  badge.addEventListener('click', () => {
    if (window.tapeplayClips) window.tapeplayClips.allowSound();
    badge.hidden = true;
  });

  const fontReady = document.fonts ? document.fonts.load('16px "DejaVu Sans"').catch(() => {})
                                   : Promise.resolve();
  const args = [];
  const seed = params.get('seed');
  if (seed !== null) args.push('--seed', seed);
  if (params.get('dev') === '1') args.push('--dev');
  const script = params.get('script');
  // Each packed example story's data package; the name only ever picks one of these.
  const stories = { ferry: 'ferry.js' };
  const storyName = params.get('story');
  const storyPackage = storyName !== null && Object.prototype.hasOwnProperty.call(stories, storyName)
    ? stories[storyName] : null;
  if (storyPackage !== null) args.push('--story', storyName);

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
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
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

  if (storyName !== null && storyPackage === null) {
    hook.line(`error: there is no story '${storyName}'; the stories: ${Object.keys(stories).join(', ')}`);
    hook.scriptEnd(`no story '${storyName}'`);
  } else if (script === null) {
    start(null);
  } else {
    fetch(script).then((response) => {
      if (!response.ok) throw new Error(`${script}: ${response.status} ${response.statusText}`);
      return response.text();
    }).then(start, (error) => {
      hook.line(`error: ${error.message}`);
      hook.scriptEnd(error.message);
    });
  }
})();
