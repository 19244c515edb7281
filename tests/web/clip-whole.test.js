// A clip plays whole in real time: one whose files come late holds the game, clock and all,
// with a loading sign, then plays from its first frame to its element's end; one the browser
// refuses to play waits for a tap on "Tap to play"; one that nothing arrives for fails for good.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, engines, withBrowser, tapText, waitForLine } = require('./harness');

const clip = '/clips/tape1/Tape1Scene1';
// The clip's picture, whichever rendition the page picks for the screen.
const pictures = (ms) => Object.fromEntries(['.mp4', '.540p.mp4', '.360p.mp4'].map((p) => [`${clip}${p}`, ms]));

// The game time of the first line that matches.
const timeOf = (lines, pattern) => {
  const line = lines.find((l) => pattern.test(l));
  assert.ok(line, `no line ${pattern}`);
  return Number(line.split(' ')[0]);
};

// The episode's first clip plays once its interstitial is gone; in the headless runner it ends
// 3 s of game time later (its length). A hold must not add to that.
function assertPlayedOnItsOwnClock(lines) {
  const shown = timeOf(lines, /sdk primary event hidden /);
  const ended = timeOf(lines, /end Tape1Scene1$/);
  assert.ok(Math.abs(ended - shown - 3) < 0.5, `the clip took ${ended - shown} s of game time`);
}

// The first clip's element, as it is now.
// An element of the page as shown: its middle, or null while it is hidden.
const shown = (id) => {
  const el = document.getElementById(id);
  const box = el.getBoundingClientRect();
  return el.hidden || box.width === 0 ? null
    : { x: box.left + box.width / 2, y: box.top + box.height / 2 };
};

const firstClip = (page) => page.evaluate(() => {
  const clips = window.tapeplayClips;
  const el = clips.elements[clips.current];
  const played = [];
  for (let i = 0; el && i < el.played.length; ++i) played.push([el.played.start(i), el.played.end(i)]);
  return el && { src: el.currentSrc, played, duration: el.duration, ended: el.ended,
                 at: el.currentTime, paused: el.paused };
});

// A browser that plays media only inside a gesture, as power saving and some web views do.
function playOnlyInAGesture() {
  let gesture = false;
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'click', 'keydown']) {
    window.addEventListener(type, () => {
      gesture = true;
      setTimeout(() => { gesture = false; }, 0);
    }, true);
  }
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function () {
    if (gesture) return play.call(this);
    return Promise.reject(new DOMException('not without a gesture', 'NotAllowedError'));
  };
}

const clipEnded = (page) => page.evaluate(
  () => window.tapeplay.lines.some((l) => /end Tape1Scene1$/.test(l)));

for (const engine of engines()) {
  test(`${engine}: a clip whose files arrive 40 s late holds the game with a loading sign, then \
plays whole`, async () => {
    const server = await serve({ late: { ...pictures(40000), [`${clip}.head.m4a`]: 40000,
                                         [`${clip}.m4a`]: 40000 } });
    try {
      await withBrowser(engine, 'landscape', async (page) => {
        await page.goto(`${server.url}/?seed=1`);
        await waitForLine(page, /scene 1 menu$/);
        await tapText(page, 'Episode 1');
        const asked = Date.now();
        await page.waitFor(shown, 'loading', { timeout: 30000 });
        assert.ok(!(await clipEnded(page)));

        await waitForLine(page, /end Tape1Scene1$/, 60000);
        assert.ok(Date.now() - asked > 39000, 'the clip came before its files');
        assert.equal(await page.evaluate(shown, 'loading'), null, 'the sign goes once it plays');
        // From its first frame to its element's end, in one run.
        const el = await firstClip(page);
        assert.match(el.src, /Tape1Scene1(\.\d+p)?\.mp4$/);
        assert.ok(el.ended, 'ended by its element');
        assert.equal(el.played.length, 1, JSON.stringify(el.played));
        assert.ok(el.played[0][0] < 0.05 && el.played[0][1] > el.duration - 0.05,
                  JSON.stringify(el));
        const lines = await page.evaluate(() => window.tapeplay.lines);
        assertPlayedOnItsOwnClock(lines);
        assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
        await waitForLine(page, /on Canvas\/inputText$/, 5000);
        assert.deepEqual(await page.problems(), []);
      });
    } finally {
      server.close();
    }
  });

  test(`${engine}: where the browser refuses to play a clip, "Tap to play" holds the game and a \
tap plays it`, async () => {
    const server = await serve({ beforePage: playOnlyInAGesture });
    try {
      await withBrowser(engine, 'landscape', async (page) => {
        await page.goto(`${server.url}/?seed=1`);
        await waitForLine(page, /scene 1 menu$/);
        await tapText(page, 'Episode 1');
        await page.waitFor(shown, 'tap-to-play', { timeout: 30000 });
        // Held at its first frame, the game with it.
        await page.sleep(2000);
        let el = await firstClip(page);
        assert.equal(el.at, 0);
        assert.ok(el.paused);
        assert.ok(!(await clipEnded(page)));

        const button = await page.evaluate(shown, 'tap-to-play');
        await page.tap(button.x, button.y);
        await page.waitFor((id) => document.getElementById(id).hidden, 'tap-to-play',
                           { timeout: 5000 });
        await waitForLine(page, /end Tape1Scene1$/, 10000);
        el = await firstClip(page);
        assert.ok(el.ended, 'played to its end');
        const lines = await page.evaluate(() => window.tapeplay.lines);
        assertPlayedOnItsOwnClock(lines);
        assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
        assert.deepEqual(await page.problems(), []);
      });
    } finally {
      server.close();
    }
  });

  test(`${engine}: a clip that nothing arrives for fails for good: one error line, and the story \
goes on`, async () => {
    const server = await serve({ late: pictures(Infinity) });
    try {
      await withBrowser(engine, 'landscape', async (page) => {
        await page.goto(`${server.url}/?seed=1`);
        await waitForLine(page, /scene 1 menu$/);
        // Waiting a whole minute in a test proves nothing more than three seconds do.
        await page.evaluate(() => { window.tapeplayClips.giveUpAfter = 3000; });
        await tapText(page, 'Episode 1');
        await waitForLine(page, /on Canvas\/inputText$/, 30000);
        const lines = await page.evaluate(() => window.tapeplay.lines);
        const errors = lines.filter((l) => / error /.test(l));
        assert.equal(errors.length, 1, lines.join('\n'));
        assert.match(errors[0],
                     /Tape1Scene1\.mp4: cannot play the clip: nothing arrived for it in 3 s$/);
        const at = (text) => lines.findIndex((l) => l.endsWith(` ${text}`));
        assert.ok(at('end Tape1Scene1') > at('play Tape1Scene1'), 'the clip ends');
        assert.ok(at('on Canvas/inputText') > at('end Tape1Scene1'), 'and the story goes on');
        assert.equal(await page.evaluate(shown, 'loading'), null);
      });
    } finally {
      server.close();
    }
  });
}
