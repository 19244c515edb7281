// The page's own controls over the game: the pause button, and the history's back gesture,
// which opens the pause screen rather than leaving the game. While the game plays, one history
// entry of its own stands above the page's, so a back gesture pops that entry and pauses; on
// the pause screen there is none, and a second back leaves the page.
'use strict';

(function () {
  const button = document.getElementById('pause');
  const ready = () => window.Module && window.Module.calledRun;
  // A play script runs on its own clock, and nothing of the player's reaches it.
  const scripted = new URLSearchParams(location.search).has('script');
  let playing = false;
  // Our entry is on top of the history (as after Quit, which loads the page again on it).
  let held = !!history.state && history.state.tapeplay === 'playing';
  let touched = false;  // the player has acted on the page

  // Only after the player's first action: browsers skip an entry pushed before any.
  function hold() {
    if (scripted || held || !playing || !touched) return;
    history.pushState({ tapeplay: 'playing' }, '');
    held = true;
  }

  window.tapeplayControls = {
    playing(shown) {
      playing = shown;
      button.hidden = !shown;
      hold();
    },
  };

  button.addEventListener('click', () => {
    if (ready()) window.Module._tp_web_pause();
  });
  for (const type of ['pointerup', 'keyup']) {
    window.addEventListener(type, () => {
      touched = true;
      hold();
    });
  }

  window.addEventListener('popstate', () => {
    if (!held) return;
    held = false;
    if (ready()) window.Module._tp_web_back();
  });
})();
