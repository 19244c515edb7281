// The browser side of the page's own controls, linked into the module: whether the screen is a
// touch screen, and the pause button over the game (page/controls.js).
mergeInto(LibraryManager.library, {
  tp_page_touch_screen: function () {
    return typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },

  tp_page_pause_button: function (shown) {
    if (window.tapeplayControls) window.tapeplayControls.playing(shown !== 0);
  },
});
