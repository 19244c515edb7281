// A page the player leaves for another app: hidden, it stops its clip and sound at once, from the
// page and with no animation frame running, and its game clock with them; shown again, the pause
// screen holds the clip where it stopped. In every engine tested.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, engines, withBrowser, tapText, waitForLine } = require('./harness');

// A phone runs no animation frame for a hidden page: from the start (so no frame asked for
// earlier slips through), each frame waits while the page is hidden and runs once it is shown.
function holdFramesWhileHidden() {
  const frames = { ran: 0, held: [], ask: window.requestAnimationFrame.bind(window) };
  const run = (fn) => frames.ask((t) => {
    if (document.visibilityState === 'hidden') {
      frames.held.push(fn);
      return;
    }
    frames.ran += 1;
    fn(t);
  });
  window.requestAnimationFrame = (fn) => {
    if (document.visibilityState === 'hidden') frames.held.push(fn); else run(fn);
    return 0;
  };
  frames.release = () => frames.held.splice(0).forEach(run);
  window.testFrames = frames;
}

// Hides or shows the page as a phone does (with holdFramesWhileHidden in the page); resolves
// with the shown clip's time just before.
function setHidden(page, hidden) {
  return page.evaluate((hide) => {
    const clips = window.tapeplayClips;
    const el = clips && clips.elements[clips.current];
    const before = el ? el.currentTime : null;
    Object.defineProperty(document, 'hidden', { value: hide, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hide ? 'hidden' : 'visible',
                                                         configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    if (!hide) window.testFrames.release();
    return before;
  }, hidden);
}

// The clip shown: where its element is, and whether its sound plays.
const shownClip = (page) => page.evaluate(() => {
  const clips = window.tapeplayClips;
  const el = clips.elements[clips.current];
  const sound = clips.sounds[clips.current];
  return el && { src: el.currentSrc, at: el.currentTime, paused: el.paused,
                 heard: !!sound && sound.node !== null, frames: window.testFrames.ran };
});

for (const engine of engines()) {
  test(`${engine}: a hidden page pauses the game; shown again, its pause screen resumes it`,
       async () => {
    const server = await serve({ beforePage: holdFramesWhileHidden });
    try {
      await withBrowser(engine, 'landscape', async (page) => {
        // The splash opens the menu after six seconds of game time, none of them while hidden.
        await page.goto(`${server.url}/`);
        await waitForLine(page, /scene 0 splash$/);
        await setHidden(page, true);
        await waitForLine(page, /page hidden$/);
        await page.sleep(7000);
        const lines = await page.evaluate(() => window.tapeplay.lines);
        assert.ok(!lines.some((l) => l.endsWith('scene 1 menu')), lines.join('\n'));
        await setHidden(page, false);
        await waitForLine(page, /page shown$/);
        await tapText(page, 'Resume');
        await waitForLine(page, /scene 1 menu$/, 15000);
        assert.deepEqual(await page.problems(), []);
      });
    } finally {
      server.close();
    }
  });

  test(`${engine}: a hidden page's clip and sound stop within 100 ms with no animation frame; \
shown again, the pause screen holds the clip where it stopped`, async () => {
    const server = await serve({ beforePage: holdFramesWhileHidden });
    try {
      await withBrowser(engine, 'landscape', async (page) => {
        await page.goto(`${server.url}/?seed=1`);
        await waitForLine(page, /scene 1 menu$/);
        await tapText(page, 'Episode 1');
        // The episode's first clip, once its interstitial is gone, playing with its sound.
        await page.waitFor(() => {
          const clips = window.tapeplayClips;
          const el = clips.elements[clips.current];
          const sound = clips.sounds[clips.current];
          return el && /Tape1Scene1/.test(el.currentSrc) && !el.paused && el.currentTime > 0.5 &&
                 sound && sound.node !== null;
        }, null, { timeout: 30000 });
        const before = await setHidden(page, true);
        const hidden = await shownClip(page);
        await page.sleep(1000);
        const later = await shownClip(page);
        assert.ok(later.at - before < 0.1, `the clip went on ${later.at - before} s once hidden`);
        assert.ok(later.paused && !later.heard, JSON.stringify(later));
        assert.equal(later.frames, hidden.frames, 'an animation frame ran while hidden');

        await setHidden(page, false);
        await waitForLine(page, /page shown$/);
        await page.waitFor(() => window.tapeplay.lastDrawList.items.some(
          (i) => i.kind === 'text' && i.text === 'Resume'), null, { timeout: 5000 });
        const back = await shownClip(page);
        assert.equal(back.at, later.at, 'the pause screen shows the clip where it stopped');
        assert.ok(back.paused);
        await tapText(page, 'Resume');
        await waitForLine(page, /end Tape1Scene1$/, 10000);
        const lines = await page.evaluate(() => window.tapeplay.lines);
        assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
        assert.deepEqual(await page.problems(), []);
      });
    } finally {
      server.close();
    }
  });
}
