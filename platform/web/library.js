// The browser side of platform/web, linked into the module: clip elements, lines, page state.
mergeInto(LibraryManager.library, {
  // Each clip's picture plays in a video element with no sound track, and its sound through
  // Web Audio: its first seconds (NAME.head.m4a beside NAME.mp4) decoded while the clip
  // prepares, the rest streamed from NAME.m4a. An element without sound starts at once, where
  // one with sound waits for its audio output. Prepared elements lie under the one playing, each at its first frame, so a
  // start shows the new clip's first frame on the next displayed frame.
  $TapeplayClips: {
    elements: {},   // clip id -> its video element
    sounds: {},     // clip id -> { buffer, node } once its sound is decoded (buffer null: none)
    current: 0,     // the clip that started last: the one shown and heard
    top: 0,         // the stacking order of the element brought up last
    paused: false,
    audio: null,    // { context, gain } from the first clip with sound on
    level: 1,       // the player's loudness, 0 when muted
    blockedTimer: 0,
    inFrame: false, // inside an engine frame (an animation frame's callback)
    waiting: [],    // what runs when the next engine frame begins
    soundsStarted: 0,  // for tests: how many times a clip's sound has started
    // The clip shown that cannot go on holds the game (see holding): why, since when.
    hold: { id: 0, reason: null, since: 0 },
    signDelay: 600,      // ms a hold lasts before the loading sign shows, so a blink shows none
    giveUpAfter: 60000,  // ms a held clip may go with nothing arriving before it fails for good
    standingStill: 100,  // ms a playing clip's time stands still, short of data, before it holds
    container: function () {
      return document.getElementById('clips') || document.body;
    },
    hook: function () {
      return typeof window !== 'undefined' ? window.tapeplay : null;
    },
    audioOut: function () {
      if (TapeplayClips.audio) return TapeplayClips.audio;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      var context = new Context();
      var gain = context.createGain();
      gain.gain.value = TapeplayClips.level;
      gain.connect(context.destination);
      // Sound follows the phone's media volume, not its ringer switch.
      if (navigator.audioSession) navigator.audioSession.type = 'playback';
      // A context that stops (refused, or taken by a call) holds its time, so the sound starts
      // again from the picture's place once it runs.
      context.addEventListener('statechange', function () {
        if (context.state === 'running') {
          clearTimeout(TapeplayClips.blockedTimer);
          var hook = TapeplayClips.hook();
          if (hook) hook.soundBlocked(false);
        }
        TapeplayClips.follow(TapeplayClips.current);
      });
      TapeplayClips.audio = { context: context, gain: gain };
      return TapeplayClips.audio;
    },
    // Called inside each user gesture: browsers start sound only from one, and a browser that
    // refused to play the clip lets a gesture start it.
    unlock: function () {
      var out = TapeplayClips.audio;
      if (out && out.context.state !== 'running') out.context.resume().catch(function () {});
      // The streaming element is made and loaded inside a gesture, which is what lets a phone
      // play it later.
      var stream = TapeplayClips.streamOut();
      if (stream && !stream.el.getAttribute('src')) stream.el.load();
      var el = TapeplayClips.elements[TapeplayClips.current];
      if (el && el.tapeplayRefused && !TapeplayClips.paused) {
        el.tapeplayRefused = false;
        TapeplayClips.play(TapeplayClips.current);
      }
    },
    // Something arrived for the clip: the network is still delivering.
    delivered: function (el) {
      el.tapeplayDelivered = performance.now();
    },
    // Why the clip cannot go on: 'loading' while its start waits for it to be ready or its
    // playback waits for data, 'refused' while the browser will not play it until a gesture;
    // null when it plays, is paused or ended, or has failed (it then ends).
    waitingFor: function (id) {
      var el = TapeplayClips.elements[id];
      if (!el || el.tapeplayFailed) return null;
      if (el.tapeplayRefused) return 'refused';
      if (el.tapeplayBegin) return el.tapeplayReady ? null : 'loading';
      if (TapeplayClips.soundRunsDry(id, el)) return 'loading';
      if (el.paused || el.ended || el.seeking) return null;
      // Playing without the data to go on, short of its end, its time standing still since the
      // last frame (WebKit may report too little data, or raise `waiting`, as it plays on): held
      // as soon as the element says it waits, or once its time has stood still a while.
      var now = performance.now();
      var moved = el.currentTime !== el.tapeplaySeenTime;
      if (moved) {
        el.tapeplaySeenTime = el.currentTime;
        el.tapeplaySeenAt = now;
      }
      var end = isFinite(el.duration) ? el.duration - 0.05 : Infinity;
      if (moved || el.readyState >= 3 || el.currentTime >= end) return null;
      return el.tapeplayStalled || now - el.tapeplaySeenAt > TapeplayClips.standingStill
        ? 'loading' : null;
    },
    // Seconds of the element's media held ahead of a time, from its buffered ranges (an estimate
    // from bytes in Chromium, a second or so beyond what it can play).
    heldAhead: function (media, at) {
      var ranges = media.buffered;
      for (var i = 0; i < ranges.length; ++i) {
        if (ranges.start(i) <= at + 0.01 && at < ranges.end(i)) return ranges.end(i) - at;
      }
      return 0;
    },
    // The streamed sound heard has no data where the picture plays (past the head, which is
    // heard until its end): the picture waits paused, as for a stalled picture, and plays on once
    // the stream has data ahead again, the sound following from there. A stream that failed, or
    // one the browser keeps silent, holds nothing: the picture plays on without it.
    soundRunsDry: function (id, el) {
      var stream = TapeplayClips.stream;
      var sound = TapeplayClips.sounds[id];
      if (!stream || stream.owner !== id || !sound || !sound.buffer || el.ended ||
          TapeplayClips.audio.context.state !== 'running' || stream.el.error) {
        el.tapeplayDry = false;
        return false;
      }
      var media = stream.el;
      var short = media.readyState < 3 && !media.ended;  // below HAVE_FUTURE_DATA
      if (el.tapeplayDry) {
        // WebKit's readyState can stay low with the data there: its buffered ranges say so.
        var from = el.currentTime + stream.lead;
        var rest = (isFinite(media.duration) ? media.duration : Infinity) - from;
        if (short && TapeplayClips.heldAhead(media, from) < Math.min(3, rest - 0.05)) {
          if (!el.paused) el.pause();
          return true;
        }
        el.tapeplayDry = false;
        TapeplayClips.play(id);
        return false;
      }
      // Heard from the stream, short of data, its time standing still a while (a seek within
      // what it holds is over sooner).
      var now = performance.now();
      var moved = media.currentTime !== stream.seenTime;
      stream.seenTime = media.currentTime;
      if (moved || !short) stream.stillSince = now;
      if (el.paused || media.paused || el.currentTime < sound.buffer.duration - 0.05 || !short ||
          now - stream.stillSince <= TapeplayClips.standingStill) return false;
      el.tapeplayDry = true;
      el.pause();
      return true;
    },
    // Asked at each engine frame: whether the clip shown holds the game. It shows the loading
    // sign once a hold for the network has lasted signDelay, or "Tap to play" at once; both
    // only while the game is not paused. A clip that nothing arrives for in giveUpAfter has
    // failed for good.
    holding: function () {
      var now = performance.now();
      var id = TapeplayClips.current;
      var el = TapeplayClips.elements[id];
      var hold = TapeplayClips.hold;
      var reason = TapeplayClips.waitingFor(id);
      // A paused game waits for the player, not for the clip: its hold counts from the resume.
      if (reason !== hold.reason || id !== hold.id || TapeplayClips.paused) {
        hold.id = id;
        hold.reason = reason;
        hold.since = now;
      }
      if (reason === 'loading' && !TapeplayClips.paused &&
          now - Math.max(hold.since, el.tapeplayDelivered || 0) > TapeplayClips.giveUpAfter) {
        TapeplayClips.fail(id, el, 'nothing arrived for it in ' +
                           Math.round(TapeplayClips.giveUpAfter / 1000) + ' s');
        reason = hold.reason = null;
      }
      var open = !TapeplayClips.paused;
      TapeplayClips.sign('loading', open && reason === 'loading' &&
                         now - hold.since >= TapeplayClips.signDelay);
      TapeplayClips.sign('tap-to-play', open && reason === 'refused');
      return reason !== null;
    },
    sign: function (name, shown) {
      var el = document.getElementById(name);
      if (el && el.hidden === shown) el.hidden = !shown;
    },
    // A clip that fails for good: one error line, and the engine ends it.
    fail: function (id, el, reason) {
      if (el.tapeplayFailed || TapeplayClips.elements[id] !== el) return;
      el.tapeplayFailed = true;
      el.tapeplaySettled = true;
      el.tapeplayBegin = null;
      var bytes = lengthBytesUTF8(reason) + 1;
      var ptr = _malloc(bytes);
      stringToUTF8(reason, ptr, bytes);
      _tp_web_clip_failed(id, ptr);
      _free(ptr);
    },
    // The player left the page (hidden, frozen, in the back-forward cache): the clip and its
    // sound stop in this same task, since a hidden page runs no engine frame to do it in.
    away: function () {
      var el = TapeplayClips.elements[TapeplayClips.current];
      if (el) el.pause();
      TapeplayClips.silence(TapeplayClips.current);
    },
    // Back on the page: the engine's pause (opened as the page left) holds the clip where it
    // stopped; a game that was not paused plays on. Holds count again from now.
    back: function () {
      TapeplayClips.hold.since = performance.now();
      if (!TapeplayClips.paused) TapeplayClips.play(TapeplayClips.current);
    },
    // A response's whole body, with a call for each chunk that arrives on the way.
    bodyOf: function (response, arrived) {
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      var size = 0;
      var next = function () {
        return reader.read().then(function (part) {
          if (part.done) {
            var whole = new Uint8Array(size);
            var at = 0;
            chunks.forEach(function (c) { whole.set(c, at); at += c.length; });
            return whole.buffer;
          }
          chunks.push(part.value);
          size += part.value.length;
          arrived();
          return next();
        });
      };
      return next();
    },
    // A clip's sound comes in two parts: its first seconds (NAME.head.m4a), decoded while the
    // clip prepares so its sound starts with its first frame, and the whole sound (NAME.m4a)
    // streamed by one audio element into the same output, joined where the head ends. Decoded
    // sound is bounded by the heads, whatever a clip's length. done() once the head is ready or
    // the sound is known to be absent.
    loadSound: function (id, url, done) {
      var out = TapeplayClips.audioOut();
      var none = function () {
        if (TapeplayClips.elements[id]) {
          TapeplayClips.sounds[id] = { buffer: null, node: null, url: null, startedAt: 0 };
        }
        done();
      };
      if (!out) { none(); return; }
      var delivered = function () {
        if (TapeplayClips.elements[id]) TapeplayClips.delivered(TapeplayClips.elements[id]);
      };
      var soundUrl = url.replace(/\.mp4$/i, '.m4a');
      fetch(url.replace(/\.mp4$/i, '.head.m4a')).then(function (response) {
        delivered();
        if (!response.ok) throw new Error('no sound');
        return TapeplayClips.bodyOf(response, delivered);
      }).then(function (bytes) {
        return new Promise(function (resolve, reject) {
          // The callback form is the one every browser has.
          out.context.decodeAudioData(bytes, resolve, reject);
        });
      }).then(function (buffer) {
        if (TapeplayClips.elements[id]) {
          TapeplayClips.sounds[id] = { buffer: buffer, node: null, url: soundUrl, startedAt: 0 };
        }
        done();
      }, none).then(function () {
        TapeplayClips.follow(id);
      });
    },
    // The one element that streams the sound heard, routed through the player's gain; made
    // inside the first gesture where it can be, as phones allow sound only from one.
    stream: null,
    streamOut: function () {
      var out = TapeplayClips.audio;
      if (TapeplayClips.stream || !out) return TapeplayClips.stream;
      var el = document.createElement('audio');
      el.preload = 'auto';
      el.crossOrigin = 'anonymous';
      var gain = out.context.createGain();
      gain.gain.value = 0;
      out.context.createMediaElementSource(el).connect(gain);
      gain.connect(out.gain);
      TapeplayClips.stream = { el: el, gain: gain, owner: 0, aligned: false, lead: 0.05,
                               timer: 0, seekedAt: -1, seenTime: -1, stillSince: 0 };
      el.addEventListener('playing', function () { TapeplayClips.align(); });
      el.addEventListener('waiting', function () {
        TapeplayClips.streamGain(0);
        var owner = TapeplayClips.elements[TapeplayClips.stream.owner];
        if (owner) TapeplayClips.tellPlaying(owner.tapeplayUrl);
      });
      // The streamed sound's bytes are its clip's network delivering too.
      el.addEventListener('progress', function () {
        var owner = TapeplayClips.elements[TapeplayClips.stream.owner];
        if (owner) TapeplayClips.delivered(owner);
      });
      return TapeplayClips.stream;
    },
    streamGain: function (value, at) {
      var stream = TapeplayClips.stream;
      if (!stream) return;
      var param = stream.gain.gain;
      var now = TapeplayClips.audio.context.currentTime;
      var from = Math.max(now, at || now);
      param.cancelScheduledValues(now);
      param.setValueAtTime(param.value, now);
      param.setValueAtTime(param.value, from);
      // A short ramp: a step in the middle of a wave clicks.
      param.linearRampToValueAtTime(value, from + 0.01);
    },
    // The stream's sound ahead of (positive) or behind the heard clip's picture, in seconds;
    // null while the stream is not what is heard.
    streamDrift: function () {
      var stream = TapeplayClips.stream;
      var el = TapeplayClips.elements[TapeplayClips.current];
      if (!stream || !el || stream.owner !== TapeplayClips.current || stream.el.paused ||
          el.paused || stream.el.seeking) return null;
      return stream.el.currentTime - el.currentTime;
    },
    // What is heard now against the picture: the head's place or the stream's; null in silence.
    soundDrift: function () {
      var id = TapeplayClips.current;
      var el = TapeplayClips.elements[id];
      var sound = TapeplayClips.sounds[id];
      if (!el || !sound || el.paused) return null;
      if (sound.node) {
        var heard = sound.from + (TapeplayClips.audio.context.currentTime - sound.startedAt);
        if (heard < sound.buffer.duration) return heard - el.currentTime;
      }
      var stream = TapeplayClips.stream;
      return stream && stream.aligned && stream.gain.gain.value > 0 ? TapeplayClips.streamDrift() : null;
    },
    // Keeps the stream on the picture: a small difference is taken up by the rate, a large one
    // by a seek; the stream is heard only while it is within 30 ms, and from the head's end.
    align: function () {
      var stream = TapeplayClips.stream;
      var id = TapeplayClips.current;
      var el = TapeplayClips.elements[id];
      var sound = TapeplayClips.sounds[id];
      if (!stream || !el || !sound || stream.owner !== id) return;
      var drift = TapeplayClips.streamDrift();
      if (drift === null) return;
      if (Math.abs(drift) > 0.25) {
        // The stream starts late by its output's latency: aim that far ahead, as last measured.
        if (stream.seekedAt >= 0) stream.lead = Math.min(0.3, Math.max(0, stream.lead - drift));
        stream.seekedAt = el.currentTime;
        stream.el.currentTime = el.currentTime + stream.lead;
        stream.aligned = false;
        TapeplayClips.streamGain(0);
        return;
      }
      stream.el.playbackRate = 1 - Math.max(-0.05, Math.min(0.05, drift));
      var headLeft = sound.node ? sound.buffer.duration - el.currentTime : 0;
      if (!stream.aligned && Math.abs(drift) < 0.03) {
        stream.aligned = true;
        // Heard from the head's end on (its node stops there), or at once with no head playing.
        TapeplayClips.streamGain(1, TapeplayClips.audio.context.currentTime + Math.max(0, headLeft));
      } else if (stream.aligned && Math.abs(drift) > 0.04) {
        stream.aligned = false;
        TapeplayClips.streamGain(0);
      }
    },
    silence: function (id) {
      var sound = TapeplayClips.sounds[id];
      var stream = TapeplayClips.stream;
      if (stream && stream.owner === id) {
        clearInterval(stream.timer);
        stream.timer = 0;
        stream.aligned = false;
        TapeplayClips.streamGain(0);
        stream.el.pause();
      }
      if (!sound || !sound.node) return;
      try { sound.node.stop(); } catch (e) {}
      sound.node.disconnect();
      sound.node = null;
    },
    // Plays the clip's sound from where its picture is, when the clip is the one heard and
    // playing; otherwise stops it.
    follow: function (id) {
      TapeplayClips.silence(id);
      var el = TapeplayClips.elements[id];
      var sound = TapeplayClips.sounds[id];
      if (!el || !sound || !sound.buffer || id !== TapeplayClips.current || el.paused ||
          el.ended || el.seeking || el.tapeplayWarming || el.tapeplayStalled) return;
      var out = TapeplayClips.audio;
      if (out.context.state !== 'running') {
        // Where the browser refuses sound the picture plays on, with the offer to tap.
        TapeplayClips.unlock();
        clearTimeout(TapeplayClips.blockedTimer);
        TapeplayClips.blockedTimer = setTimeout(function () {
          var hook = TapeplayClips.hook();
          if (out.context.state !== 'running' && hook) hook.soundBlocked(true);
        }, 250);
        return;
      }
      var at = el.currentTime;
      if (at < sound.buffer.duration - 0.05) {
        var node = out.context.createBufferSource();
        node.buffer = sound.buffer;
        node.connect(out.gain);
        node.start(0, at);
        sound.node = node;
        sound.from = at;
        sound.startedAt = out.context.currentTime;
        TapeplayClips.soundsStarted += 1;
        var hook = TapeplayClips.hook();
        if (hook && hook.soundStarted) hook.soundStarted(el);
      }
      // The rest streams, where the clip's sound runs past its head.
      if (!(el.duration > sound.buffer.duration + 0.05)) return;
      var stream = TapeplayClips.streamOut();
      if (stream.owner !== id || stream.url !== sound.url) {
        stream.owner = id;
        stream.url = sound.url;
        stream.seekedAt = -1;
        stream.el.src = sound.url;
      }
      stream.aligned = false;
      stream.el.currentTime = at + stream.lead;
      var started = stream.el.play();
      if (started) started.catch(function () {});
      clearInterval(stream.timer);
      stream.timer = setInterval(TapeplayClips.align, 100);
    },
    setLevel: function (level) {
      TapeplayClips.level = level;
      if (TapeplayClips.audio) TapeplayClips.audio.gain.gain.value = level;
    },
    // Shows the clip over every other: its element already holds its first frame.
    raise: function (id) {
      var el = TapeplayClips.elements[id];
      if (!el) return;
      TapeplayClips.top += 1;
      el.style.zIndex = String(TapeplayClips.top);
      el.style.visibility = 'visible';
    },
    // A prepared clip plays (picture only) until its first frame is presented, then waits
    // paused at its start: the decoder is primed and play() resumes at once.
    warm: function (el, done) {
      if (!el.requestVideoFrameCallback) { done(); return; }
      el.tapeplayWarming = true;
      var finish = function () {
        if (!el.tapeplayWarming) return;
        el.tapeplayWarming = false;
        done();
      };
      // A started clip begins at its first frame. WebKit's seek back can land a frame or more
      // past the start (once, at the clip's end) while its time still read 0 before it, so the
      // seek is always made, and made again until the element is at 0 after it.
      var seeks = 0;
      var rewind = function () {
        if (!el.tapeplayWarming) return;
        if (seeks > 0 && (el.currentTime === 0 || seeks >= 4)) { finish(); return; }
        seeks += 1;
        el.addEventListener('seeked', rewind, { once: true });
        el.currentTime = 0;
      };
      el.requestVideoFrameCallback(function () {
        if (!el.tapeplayWarming) return;
        el.pause();
        rewind();
      });
      var started = el.play();
      if (started) started.catch(finish);
    },
    // A stall is over once the element presents a frame past where it stalled: WebKit often
    // raises 'waiting' on a prepared element's play() and never 'playing', although it plays on.
    // Where frames are not reported, the element's time moving on while it plays says the same.
    watchStall: function (el, over) {
      if (el.tapeplayStallWatched) return;
      el.tapeplayStallWatched = true;
      var end = function () {
        el.tapeplayStallWatched = false;
        if (!el.tapeplayStalled) return;
        el.tapeplayStalled = false;
        over();
      };
      if (el.requestVideoFrameCallback) {
        var frame = function (now, meta) {
          if (!el.tapeplayStalled || meta.mediaTime > el.tapeplayStalledAt) end();
          else el.requestVideoFrameCallback(frame);
        };
        el.requestVideoFrameCallback(frame);
        return;
      }
      var time = function () {
        if (el.tapeplayStalled && (el.paused || el.currentTime <= el.tapeplayStalledAt)) return;
        el.removeEventListener('timeupdate', time);
        end();
      };
      el.addEventListener('timeupdate', time);
    },
    // Tells the service worker which clip plays now: its picture and sound load before the
    // others', which hold only their first blocks until they start.
    // The worker forgets what it was told when it stops (browsers stop idle ones) and a worker
    // that takes over never heard it: the page tells it again when one takes over and when the
    // clip playing waits for data.
    tellPlaying: function (url) {
      if (!navigator.serviceWorker) return;
      if (!TapeplayClips.toldWorkers) {
        TapeplayClips.toldWorkers = true;
        navigator.serviceWorker.addEventListener('controllerchange', function () {
          var el = TapeplayClips.elements[TapeplayClips.current];
          if (el) TapeplayClips.tellPlaying(el.tapeplayUrl);
        });
      }
      var worker = navigator.serviceWorker.controller;
      if (!worker) return;
      var path = function (address) {
        var at = new URL(address, location.href);
        var scope = new URL('./', location.href);
        return at.pathname.slice(scope.pathname.length);
      };
      // The picture the element plays (its rendition) and the clip's one sound.
      var withSound = function (el) {
        return [path(el.tapeplayPicture), path(el.tapeplayUrl).replace(/\.mp4$/i, '.m4a')];
      };
      var now = [path(url), path(url).replace(/\.mp4$/i, '.m4a')];
      var held = [];
      for (var key in TapeplayClips.elements) {
        var other = TapeplayClips.elements[key];
        if (other.tapeplayUrl !== url) held = held.concat(withSound(other));
        else now = withSound(other);
      }
      worker.postMessage({ type: 'playing', clips: now, held: held });
    },
    // Whether clips can play before an episode starts: 1 yes, 2 it needs a connection, 0 still
    // looking (the engine asks again next frame). Online the network brings what is not kept;
    // offline the worker's store is looked in once per ask and the answer kept for the next.
    asked: null,  // { key, answer, at } of the last look in the store
    canPlay: function (urls) {
      if (navigator.onLine !== false) return 1;
      var key = urls.join('\n');
      var asked = TapeplayClips.asked;
      var now = performance.now();
      // An answer nobody came back for in time is no answer to a new ask.
      if (asked && (asked.key !== key || (asked.answer !== 0 && now - asked.at > 2000))) asked = null;
      if (asked && asked.answer !== 0) {
        TapeplayClips.asked = null;
        return asked.answer;
      }
      if (!asked) {
        asked = TapeplayClips.asked = { key: key, answer: 0, at: now };
        var offline = window.tapeplayOffline;
        var look = offline ? offline.whole(urls) : Promise.resolve(false);
        look.then(function (whole) {
          asked.answer = whole ? 1 : 2;
          asked.at = performance.now();
        }, function () {
          asked.answer = 2;
          asked.at = performance.now();
        });
      }
      return 0;
    },
    // Runs fn inside an engine frame: now, or when the next one begins.
    atFrame: function (fn) {
      if (TapeplayClips.inFrame) fn(); else TapeplayClips.waiting.push(fn);
    },
    play: function (id) {
      var el = TapeplayClips.elements[id];
      // A start still waiting for the clip to be ready plays it from there.
      if (!el || TapeplayClips.paused || !el.tapeplayPlayback || el.tapeplayBegin ||
          el.tapeplayDry) return;
      var started = el.play();
      if (!started) return;
      started.then(function () {
        el.tapeplayRefused = false;
      }, function (error) {
        // NotAllowedError: the browser refused (power saving, a web view's rule) until a
        // gesture. Any other is a pause or a new source meanwhile, or a failure the element
        // reports itself.
        if (error && error.name === 'NotAllowedError' && TapeplayClips.elements[id] === el &&
            el.paused) {
          el.tapeplayRefused = true;
        }
      });
    },
  },

  // The page's badge and tests reach the clips through this name.
  $TapeplayClips__postset: 'if (typeof window !== "undefined") window.tapeplayClips = TapeplayClips;',

  tp_clip_open__deps: ['$TapeplayClips'],
  tp_clip_open: function (id, urlPtr, playback) {
    var url = UTF8ToString(urlPtr);
    var el = document.createElement('video');
    el.setAttribute('playsinline', '');
    el.setAttribute('webkit-playsinline', '');
    // The picture only: the sound plays through Web Audio.
    el.muted = true;
    el.setAttribute('muted', '');
    el.preload = 'auto';
    el.crossOrigin = 'anonymous';
    el.className = 'clip';
    // Under every clip already there until it starts.
    el.style.zIndex = '0';
    el.style.visibility = 'hidden';
    el.tapeplayPlayback = playback !== 0;
    el.tapeplayUrl = url;
    // The picture's rendition, picked now for the element's life; the sound follows the clip.
    var renditions = window.tapeplayRenditions;
    var choice = renditions ? renditions.pick(url) : { url: url, label: 'source', line: null };
    el.tapeplayPicture = choice.url;
    el.tapeplayRendition = choice.label;
    // Real time only: a play script's trace is the headless runner's, line for line.
    var hook = TapeplayClips.hook();
    if (el.tapeplayPlayback && choice.line) {
      console.log(choice.line);
      if (hook) hook.line(choice.line);
    }
    el.tapeplaySettled = false;
    var pending = el.tapeplayPlayback ? 2 : 1;  // the first frame, and the sound
    var ready = function () {
      if (--pending !== 0 || TapeplayClips.elements[id] !== el) return;
      el.tapeplayReady = true;
      // A clip started before it was ready starts now, at a frame's beginning, as the engine
      // (which holds the game meanwhile) learns that it is.
      TapeplayClips.atFrame(function () {
        if (TapeplayClips.elements[id] !== el) return;
        _tp_web_clip_ready(id, el.duration);
        if (el.tapeplayBegin) el.tapeplayBegin();
      });
    };
    var settle = function () {
      if (el.tapeplaySettled || el.readyState < 2) return;
      el.tapeplaySettled = true;
      // Shown under the others, so its first frame is already composited when it starts.
      el.style.visibility = 'visible';
      // One already started waits at its first frame as it is, unwarmed.
      if (el.tapeplayPlayback && !el.tapeplayBegin) TapeplayClips.warm(el, ready); else ready();
    };
    el.addEventListener('loadeddata', settle);
    el.addEventListener('canplay', settle);
    var delivered = function () { TapeplayClips.delivered(el); };
    ['loadedmetadata', 'progress', 'loadeddata', 'canplay', 'timeupdate'].forEach(function (type) {
      el.addEventListener(type, delivered);
    });
    var follow = function () { TapeplayClips.follow(id); };
    el.addEventListener('playing', function () {
      el.tapeplayStalled = false;
      follow();
    });
    el.addEventListener('waiting', function () {
      el.tapeplayStalled = true;
      el.tapeplayStalledAt = el.currentTime;
      if (TapeplayClips.current === id) TapeplayClips.tellPlaying(url);
      follow();
      TapeplayClips.watchStall(el, follow);
    });
    el.addEventListener('pause', follow);
    el.addEventListener('seeked', follow);
    el.addEventListener('ended', function () {
      follow();
      _tp_web_clip_ended(id);
      var hook = TapeplayClips.hook();
      if (hook) hook.clipEnded(url);
    });
    // Before its first frame or on the way, an element's error is the clip's end.
    el.addEventListener('error', function () {
      var code = el.error ? el.error.code : 0;
      var reason = ['unknown error', 'loading was aborted', 'a network error',
                    'the file cannot be decoded', 'the file or its format is not supported'][code] ||
                   'unknown error';
      if (el.tapeplayPicture !== url) reason += ' (its ' + el.tapeplayRendition + ' rendition)';
      TapeplayClips.fail(id, el, reason);
    });
    TapeplayClips.elements[id] = el;
    TapeplayClips.container().appendChild(el);
    el.src = el.tapeplayPicture;
    el.load();
    if (el.tapeplayPlayback) TapeplayClips.loadSound(id, url, ready);
  },

  tp_clip_start__deps: ['$TapeplayClips'],
  tp_clip_start: function (id) {
    var el = TapeplayClips.elements[id];
    if (!el) return;
    var previous = TapeplayClips.current;
    var previousElement = TapeplayClips.elements[previous] || null;
    TapeplayClips.current = id;
    // An input handler between frames starts a clip at the next frame's beginning: the change
    // shows with that frame either way, and a clock started early in a frame shows the first
    // picture for its own interval, where one started just before a frame holds it longer. The
    // old clip plays on until then.
    var begin = function () {
      if (el.tapeplayBegin !== begin || TapeplayClips.elements[id] !== el) return;
      if (!el.tapeplayReady) return;  // again once it is ready
      el.tapeplayBegin = null;
      el.tapeplayDry = false;
      // Only the clip that started last plays; one warming up (muted, underneath) pauses itself
      // at its first frame.
      for (var key in TapeplayClips.elements) {
        var other = TapeplayClips.elements[key];
        if (Number(key) !== id && !other.tapeplayWarming) other.pause();
      }
      if (previous !== id) TapeplayClips.silence(previous);
      TapeplayClips.raise(id);
      TapeplayClips.play(id);
      var hook = TapeplayClips.hook();
      if (hook) hook.clipStarted(el, previousElement);
    };
    el.tapeplayBegin = begin;
    // Its bytes come first from now, even while it is still getting ready.
    TapeplayClips.tellPlaying(el.tapeplayUrl);
    TapeplayClips.atFrame(begin);
  },

  tp_clip_stop__deps: ['$TapeplayClips'],
  tp_clip_stop: function (id) {
    var el = TapeplayClips.elements[id];
    if (!el) return;
    el.tapeplayBegin = null;  // a start still waiting for its frame is off
    el.tapeplayDry = false;
    el.pause();
  },

  tp_clip_rewind__deps: ['$TapeplayClips'],
  tp_clip_rewind: function (id) {
    var el = TapeplayClips.elements[id];
    if (el && el.currentTime !== 0) el.currentTime = 0;
  },

  tp_clip_release__deps: ['$TapeplayClips'],
  tp_clip_release: function (id) {
    var el = TapeplayClips.elements[id];
    if (!el) return;
    TapeplayClips.silence(id);
    var stream = TapeplayClips.stream;
    if (stream && stream.owner === id) {
      stream.owner = 0;
      stream.url = null;
      stream.el.removeAttribute('src');
      stream.el.load();
    }
    delete TapeplayClips.sounds[id];
    delete TapeplayClips.elements[id];
    if (TapeplayClips.current === id) TapeplayClips.current = 0;
    // Dropping the source frees the element's decoder at once.
    el.pause();
    el.removeAttribute('src');
    el.load();
    el.remove();
  },

  tp_clips_set_level__deps: ['$TapeplayClips'],
  tp_clips_set_level: function (level) {
    TapeplayClips.setLevel(level);
  },

  tp_clips_set_paused__deps: ['$TapeplayClips'],
  tp_clips_set_paused: function (paused) {
    TapeplayClips.paused = paused !== 0;
    var hook = TapeplayClips.hook();
    if (hook && TapeplayClips.paused) hook.clipsPaused();
    var el = TapeplayClips.elements[TapeplayClips.current];
    if (!el || el.ended) return;
    if (TapeplayClips.paused) el.pause(); else TapeplayClips.play(TapeplayClips.current);
  },

  tp_clips_can_play__deps: ['$TapeplayClips'],
  tp_clips_can_play: function (urlsPtr) {
    var urls = UTF8ToString(urlsPtr).split('\n').filter(function (url) { return url !== ''; });
    return TapeplayClips.canPlay(urls);
  },

  // The menu's episodes, offered for keeping while it is up; an empty list withdraws them.
  tp_clips_offer_keeping: function (offersPtr) {
    var offers = JSON.parse(UTF8ToString(offersPtr));
    if (window.tapeplayOffline) window.tapeplayOffline.offer(offers);
  },

  tp_clips_holding__deps: ['$TapeplayClips'],
  tp_clips_holding: function () {
    return TapeplayClips.holding() ? 1 : 0;
  },

  // Hidden, pagehide and freeze all mean the player left; visible, a restored page and resume
  // mean back. Each change pauses or frees the clips first, then tells the engine.
  tp_page_watch_life__deps: ['$TapeplayClips'],
  tp_page_watch_life: function () {
    var away = false;
    var set = function (now) {
      if (now === away) return;
      away = now;
      if (away) TapeplayClips.away(); else TapeplayClips.back();
      _tp_web_page_hidden(away ? 1 : 0);
    };
    var visible = function () { set(document.visibilityState === 'hidden'); };
    document.addEventListener('visibilitychange', visible);
    document.addEventListener('freeze', function () { set(true); });
    document.addEventListener('resume', visible);
    window.addEventListener('pagehide', function () { set(true); });
    window.addEventListener('pageshow', function (event) { if (event.persisted) visible(); });
  },

  tp_clip_picture__deps: ['$TapeplayClips'],
  tp_clip_picture: function (id, widthPtr, heightPtr) {
    var el = TapeplayClips.elements[id];
    if (!el || el.readyState < 2 || !el.videoWidth) return 0;
    HEAP32[widthPtr >> 2] = el.videoWidth;
    HEAP32[heightPtr >> 2] = el.videoHeight;
    return 1;
  },

  tp_page_viewport: function (sizes) {
    var size = window.tapeplayScreen.fit();
    HEAP32[sizes >> 2] = size.cssWidth;
    HEAP32[(sizes >> 2) + 1] = size.cssHeight;
    HEAP32[(sizes >> 2) + 2] = size.pixelWidth;
    HEAP32[(sizes >> 2) + 3] = size.pixelHeight;
  },

  tp_page_draw__deps: ['$TapeplayClips'],
  tp_page_draw: function (ptr, length) {
    window.tapeplayScreen.drawFrame(UTF8ToString(ptr, length));
  },

  tp_page_text_input: function (editing, x, y, w, h, fontCss, textPtr) {
    window.tapeplayScreen.placeField(editing !== 0, x, y, w, h, fontCss, UTF8ToString(textPtr));
  },

  tp_page_text_width: function (ptr, length, size) {
    return window.tapeplayScreen.textWidth(UTF8ToString(ptr, length), size);
  },

  tp_page_line_height: function (size) {
    return window.tapeplayScreen.lineHeight(size);
  },

  tp_page_frame_begin__deps: ['$TapeplayClips'],
  tp_page_frame_begin: function () {
    TapeplayClips.inFrame = true;
    var waiting = TapeplayClips.waiting;
    TapeplayClips.waiting = [];
    for (var i = 0; i < waiting.length; ++i) waiting[i]();
  },

  tp_page_frame_time__deps: ['$TapeplayClips'],
  tp_page_frame_time: function (ms) {
    TapeplayClips.inFrame = false;
    if (window.tapeplay) window.tapeplay.frameTime(ms);
  },

  tp_page_restart: function () {
    location.reload();
  },

  tp_page_line: function (ptr, length) {
    var text = UTF8ToString(ptr, length);
    console.log(text);
    if (window.tapeplay) window.tapeplay.line(text);
  },

  tp_page_script_end: function (ptr) {
    if (window.tapeplay) window.tapeplay.scriptEnd(UTF8ToString(ptr));
  },
});
