// The page's input for the game: pointer events (touch, mouse, pen) on the canvas, the
// desktop's keys, and a real text input element over a text field while it edits.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const field = document.getElementById('answer');
  const phases = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 2 };
  const ready = () => window.Module && window.Module.calledRun;

  function focusField() {
    field.hidden = false;
    field.focus({ preventScroll: true });
  }

  for (const type of Object.keys(phases)) {
    canvas.addEventListener(type, (event) => {
      if (!ready()) return;
      if (type === 'pointerdown') {
        // The release then reaches the canvas even off its edge; a pointer already gone has
        // nothing to capture.
        try {
          canvas.setPointerCapture(event.pointerId);
        } catch {}
      }
      if (type === 'pointerup' && window.tapeplay) window.tapeplay.lastInputAt = event.timeStamp;
      const box = canvas.getBoundingClientRect();
      const editing = window.Module._tp_web_pointer(phases[type], event.clientX - box.left,
                                                    event.clientY - box.top,
                                                    event.pointerType === 'mouse' ? 0 : 1);
      // The field takes the focus inside the tap, so a phone opens its keyboard.
      if (type === 'pointerup' && editing) focusField();
      event.preventDefault();
    });
  }
  // No long-press menu, double-tap zoom or scrolling on the game's surface.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The keys that end editing go by their meaning: a phone's Enter, Go, Done and Send arrive as
  // Enter with an empty code (Android) or as NumpadEnter (some automation), never reliably as
  // the Enter code.
  const editingKeys = { Enter: 'Enter', Tab: 'Tab', Escape: 'Escape' };
  const codeOf = (event) => (event.target === field ? editingKeys[event.key]
    : event.code || editingKeys[event.key] || '');
  const keyCall = (event, code = event.code) => window.Module.ccall(
    'tp_web_key', 'number', ['string', 'number', 'number', 'number', 'number', 'number'],
    [code, event.shiftKey, event.ctrlKey, event.altKey, event.metaKey, event.repeat]);

  // An input method composing a word owns the keys until it commits (compositionend): its Enter
  // picks the word, it does not answer. Safari ends the composition before that Enter's keydown,
  // which then carries keyCode 229.
  let composing = false;
  const imeKey = (event) => composing || event.isComposing || event.keyCode === 229;

  // Full screen, and landscape where the browser lets a full-screen page lock it; both only
  // inside the player's own gesture, as browsers require.
  const stage = document.getElementById('stage');
  const fullscreenButton = document.getElementById('fullscreen');
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    if (!stage.requestFullscreen) return;
    stage.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      if (screen.orientation && screen.orientation.lock) {
        screen.orientation.lock('landscape').catch(() => {});
      }
    }, () => {});
  }
  if (document.fullscreenEnabled) {
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener('click', toggleFullscreen);
  }

  window.addEventListener('keydown', (event) => {
    if (!ready()) return;
    if (event.code === 'F11') {
      toggleFullscreen();
      event.preventDefault();
      return;
    }
    if (event.target === field) {
      // The element edits the text itself; only the keys that leave it reach the game.
      if (imeKey(event) || !editingKeys[event.key]) return;
      window.Module.ccall('tp_web_field_text', null, ['string'], [field.value]);
    }
    if (window.tapeplay) window.tapeplay.lastInputAt = event.timeStamp;
    const code = codeOf(event);
    const editing = keyCall(event, code);
    if (editing && event.target !== field) focusField();
    if (!editing && event.target === field) field.blur();
    // Tab and Space belong to the game, not to the page's own focus and scrolling.
    if (['Tab', 'Space', 'Enter'].includes(code) || event.target === field) {
      event.preventDefault();
    }
  });

  // The soft keyboard shrinks the visual viewport: the game's surface moves up just enough to
  // keep the field above it, and back down when it closes.
  const viewport = window.visualViewport;
  function keepFieldVisible() {
    if (!viewport) return;
    let lift = 0;
    if (!field.hidden) {
      const bottom = field.getBoundingClientRect().bottom - (parseFloat(stage.dataset.lift) || 0);
      lift = Math.max(0, bottom + 8 - (viewport.offsetTop + viewport.height));
    }
    stage.dataset.lift = String(lift);
    stage.style.transform = lift > 0 ? `translateY(${-lift}px)` : '';
  }
  if (viewport) {
    viewport.addEventListener('resize', keepFieldVisible);
    viewport.addEventListener('scroll', keepFieldVisible);
  }
  field.addEventListener('blur', keepFieldVisible);

  const sendFieldText = () => {
    if (ready()) window.Module.ccall('tp_web_field_text', null, ['string'], [field.value]);
  };
  // Typing, an input method's text, dictation and paste all arrive as input events.
  field.addEventListener('input', sendFieldText);
  field.addEventListener('compositionstart', () => { composing = true; });
  field.addEventListener('compositionend', () => {
    composing = false;
    sendFieldText();
  });
  // Game controllers in the standard mapping, read by the game's pad map as on the desktop: each
  // button and stick axis goes to it by its index whenever it changes. Browsers report
  // controllers only when asked, so they are read every frame; one plugged in mid-game works at
  // once.
  const padsSeen = new Map();  // controller index -> its buttons and axes in the last frame
  const padSent = (editing) => { if (editing) focusField(); };
  function readPads() {
    const pads = ready() && navigator.getGamepads ? navigator.getGamepads() : [];
    const present = new Set();
    for (const pad of pads) {
      if (!pad || !pad.connected) continue;
      present.add(pad.index);
      const before = padsSeen.get(pad.index) || { buttons: [], axes: [] };
      const now = { buttons: pad.buttons.map((b) => Boolean(b && b.pressed)),
                    axes: Array.from(pad.axes, (v) => v || 0) };
      now.buttons.forEach((pressed, i) => {
        if (pressed !== Boolean(before.buttons[i])) {
          padSent(window.Module._tp_web_pad_button(pad.index, i, pressed ? 1 : 0));
        }
      });
      now.axes.forEach((v, i) => {
        if (v !== (before.axes[i] || 0)) padSent(window.Module._tp_web_pad_axis(pad.index, i, v));
      });
      padsSeen.set(pad.index, now);
    }
    for (const index of padsSeen.keys()) {
      if (present.has(index)) continue;
      padsSeen.delete(index);
      if (ready()) window.Module._tp_web_pad_gone(index);
    }
    requestAnimationFrame(readPads);
  }
  requestAnimationFrame(readPads);

  // The keyboard's Go submits the form around the field where its Enter reached no keydown
  // handler as Enter (an input method's 229); a keydown that answered cancels the submit.
  field.form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (!ready() || composing) return;
    window.Module.ccall('tp_web_field_text', null, ['string'], [field.value]);
    keyCall({ code: 'Enter', shiftKey: false, ctrlKey: false, altKey: false, metaKey: false,
              repeat: false });
  });
})();
