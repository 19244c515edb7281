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
      if (type === 'pointerdown') canvas.setPointerCapture(event.pointerId);
      const editing = window.Module._tp_web_pointer(phases[type], event.offsetX, event.offsetY);
      // The field takes the focus inside the tap, so a phone opens its keyboard.
      if (type === 'pointerup' && editing) focusField();
      event.preventDefault();
    });
  }
  // No long-press menu, double-tap zoom or scrolling on the game's surface.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  const keyCall = (event) => window.Module.ccall(
    'tp_web_key', 'number', ['string', 'number', 'number', 'number', 'number', 'number'],
    [event.code, event.shiftKey, event.ctrlKey, event.altKey, event.metaKey, event.repeat]);

  window.addEventListener('keydown', (event) => {
    if (!ready()) return;
    if (event.target === field) {
      // The element edits the text itself; only the keys that leave it reach the game.
      if (event.key !== 'Enter' && event.key !== 'Tab' && event.key !== 'Escape') return;
      window.Module.ccall('tp_web_field_text', null, ['string'], [field.value]);
    }
    const editing = keyCall(event);
    if (editing && event.target !== field) focusField();
    if (!editing && event.target === field) field.blur();
    // Tab and Space belong to the game, not to the page's own focus and scrolling.
    if (['Tab', 'Space', 'Enter'].includes(event.code) || event.target === field) {
      event.preventDefault();
    }
  });

  field.addEventListener('input', () => {
    if (ready()) window.Module.ccall('tp_web_field_text', null, ['string'], [field.value]);
  });
  // The keyboard's Go submits the form around the field.
  field.form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (!ready()) return;
    window.Module.ccall('tp_web_field_text', null, ['string'], [field.value]);
    keyCall({ code: 'Enter', shiftKey: false, ctrlKey: false, altKey: false, metaKey: false,
              repeat: false });
  });
})();
