// The browser side of platform/web, linked into the module: clip elements, lines, page state.
mergeInto(LibraryManager.library, {
  $TapeplayClips: {
    elements: {},   // clip id -> its video element
    current: 0,     // the clip that started last: the one shown and heard
    soundAllowed: true,
    paused: false,
    container: function () {
      return document.getElementById('clips') || document.body;
    },
    show: function (id) {
      for (var key in TapeplayClips.elements) {
        var el = TapeplayClips.elements[key];
        el.style.visibility = (Number(key) === id) ? 'visible' : 'hidden';
      }
    },
    allowSound: function () {
      TapeplayClips.soundAllowed = true;
      var el = TapeplayClips.elements[TapeplayClips.current];
      if (el) el.muted = false;
    },
    // Shows the clip from its first presented frame of this play; the old picture stays up
    // until then, so a switch is never black.
    showOnFirstFrame: function (id) {
      var el = TapeplayClips.elements[id];
      if (!el) return;
      if (!el.requestVideoFrameCallback || el.style.visibility === 'visible') {
        TapeplayClips.show(id);
        return;
      }
      el.requestVideoFrameCallback(function () {
        if (TapeplayClips.current === id) TapeplayClips.show(id);
      });
    },
    // A prepared clip plays muted until its first frame is presented, then waits paused at its
    // start: the decoder is primed and play() resumes at once.
    warm: function (el, done) {
      if (!el.requestVideoFrameCallback) { done(); return; }
      el.tapeplayWarming = true;
      var finish = function () {
        if (!el.tapeplayWarming) return;
        el.tapeplayWarming = false;
        done();
      };
      el.muted = true;
      el.requestVideoFrameCallback(function () {
        if (!el.tapeplayWarming) return;
        el.pause();
        el.addEventListener('seeked', finish, { once: true });
        el.currentTime = 0;
      });
      var started = el.play();
      if (started) started.catch(finish);
    },
    play: function (id) {
      var el = TapeplayClips.elements[id];
      if (!el || TapeplayClips.paused || !el.tapeplayPlayback) return;
      if (el.tapeplayWarming) {
        // Started before its warm-up ended: it plays from the start from here on.
        el.tapeplayWarming = false;
        if (el.currentTime !== 0) el.currentTime = 0;
      }
      el.muted = !TapeplayClips.soundAllowed;
      var started = el.play();
      if (!started) return;
      started.catch(function (error) {
        // A refused start (no user gesture yet) plays muted, never frozen.
        if (error && error.name === 'NotAllowedError' && !el.muted) {
          TapeplayClips.soundAllowed = false;
          el.muted = true;
          if (window.tapeplay) window.tapeplay.soundBlocked(true);
          el.play().catch(function () {});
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
    el.preload = 'auto';
    el.crossOrigin = 'anonymous';
    el.className = 'clip';
    el.style.visibility = 'hidden';
    el.tapeplayPlayback = playback !== 0;
    el.tapeplaySettled = false;
    var settle = function () {
      if (el.tapeplaySettled || el.readyState < 2) return;
      el.tapeplaySettled = true;
      var ready = function () { _tp_web_clip_ready(id, el.duration); };
      if (el.tapeplayPlayback) TapeplayClips.warm(el, ready); else ready();
    };
    el.addEventListener('loadeddata', settle);
    el.addEventListener('canplay', settle);
    el.addEventListener('ended', function () {
      _tp_web_clip_ended(id);
      if (window.tapeplay) window.tapeplay.clipEnded(url);
    });
    el.addEventListener('error', function () {
      if (el.tapeplaySettled) return;
      el.tapeplaySettled = true;
      var code = el.error ? el.error.code : 0;
      var reason = ['unknown error', 'loading was aborted', 'a network error',
                    'the file cannot be decoded', 'the file or its format is not supported'][code] ||
                   'unknown error';
      var bytes = lengthBytesUTF8(reason) + 1;
      var ptr = _malloc(bytes);
      stringToUTF8(reason, ptr, bytes);
      _tp_web_clip_failed(id, ptr);
      _free(ptr);
    });
    TapeplayClips.elements[id] = el;
    TapeplayClips.container().appendChild(el);
    el.src = url;
    el.load();
  },

  tp_clip_start__deps: ['$TapeplayClips'],
  tp_clip_start: function (id) {
    var el = TapeplayClips.elements[id];
    if (!el) return;
    // Only the clip that started last is heard.
    for (var key in TapeplayClips.elements) {
      if (Number(key) !== id) TapeplayClips.elements[key].pause();
    }
    TapeplayClips.current = id;
    TapeplayClips.play(id);
    TapeplayClips.showOnFirstFrame(id);
    if (window.tapeplay) window.tapeplay.clipStarted(el);
  },

  tp_clip_stop__deps: ['$TapeplayClips'],
  tp_clip_stop: function (id) {
    var el = TapeplayClips.elements[id];
    if (el) el.pause();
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
    delete TapeplayClips.elements[id];
    if (TapeplayClips.current === id) TapeplayClips.current = 0;
    // Dropping the source frees the element's decoder at once.
    el.pause();
    el.removeAttribute('src');
    el.load();
    el.remove();
  },

  tp_clips_set_paused__deps: ['$TapeplayClips'],
  tp_clips_set_paused: function (paused) {
    TapeplayClips.paused = paused !== 0;
    var el = TapeplayClips.elements[TapeplayClips.current];
    if (!el || el.ended) return;
    if (TapeplayClips.paused) el.pause(); else TapeplayClips.play(TapeplayClips.current);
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
    var list = JSON.parse(UTF8ToString(ptr, length));
    window.tapeplayScreen.draw(list, TapeplayClips.elements[TapeplayClips.current]);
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

  tp_page_frame_time: function (ms) {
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
