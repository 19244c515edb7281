// The page's life in real time: a clip that cannot load, the back-forward cache, offline play,
// sound, storage (a hidden page: page-hidden.test.js).
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, openPhone, tapText, waitForLine, drawnTexts, withPageLines } = require('./harness');

test('a clip that fails to load is one error line and ends at once', async () => {
  const missing = '/clips/tape1/Tape1Scene1.mp4';
  const server = await serve({ refuse: [missing] });
  const { page, close } = await openPhone();
  try {
    await page.goto(`${server.url}/?script=/test-scripts/episode1-start.play`);
    await page.waitForFunction(() => window.tapeplay && window.tapeplay.scriptOver, null,
                               { timeout: 60000 });
    const lines = await page.evaluate(() => window.tapeplay.lines);
    const errors = lines.filter((l) => / error /.test(l));
    assert.equal(errors.length, 1, lines.join('\n'));
    assert.match(errors[0], /clips\/tape1\/Tape1Scene1\.mp4: cannot play the clip/);
    const at = (text) => lines.findIndex((l) => l.endsWith(` ${text}`));
    assert.ok(at('end Tape1Scene1') > at('play Tape1Scene1'), 'the clip ends');
    assert.ok(at('on Canvas/inputText') > at('end Tape1Scene1'), 'and the story goes on');
  } finally {
    await close();
    server.close();
  }
});

test('a page left for another and restored from the back-forward cache plays on', async () => {
  const server = await serve();
  const { page, problems, close } = await openPhone('landscape', [], { backForwardCache: true });
  try {
    await page.goto(`${server.url}/?seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    await tapText(page, 'Episode 1');
    await page.waitForFunction(() => {
      const clips = window.tapeplayClips;
      const el = clips.elements[clips.current];
      return el && /Tape1Scene1/.test(el.currentSrc) && !el.paused && el.currentTime > 0.3;
    }, null, { timeout: 30000, polling: 50 });
    await page.evaluate(() => {
      window.testLeft = [];
      window.addEventListener('pagehide', (e) => {
        const clips = window.tapeplayClips;
        const el = clips.elements[clips.current];
        window.testLeft.push({ persisted: e.persisted, paused: el.paused, at: el.currentTime });
      });
    });
    await page.goto(`${server.url}/manifest.webmanifest`);
    await page.goBack({ waitUntil: 'commit' });
    await waitForLine(page, /page shown$/);
    // The same page, not a new one: the clip stopped as it left, and waits where it stopped.
    const left = await page.evaluate(() => window.testLeft);
    assert.equal(left.length, 1);
    assert.ok(left[0].persisted, 'kept in the back-forward cache');
    assert.ok(left[0].paused, 'the clip stopped as the page was left');
    const sounds = await page.evaluate(() => window.tapeplayClips.soundsStarted);
    await tapText(page, 'Resume', 5000);
    await waitForLine(page, /end Tape1Scene1$/, 10000);
    await waitForLine(page, /on Canvas\/inputText$/, 5000);
    assert.ok(await page.evaluate(() => window.tapeplayClips.soundsStarted) > sounds,
              'its sound plays on with it');
    const lines = await page.evaluate(() => window.tapeplay.lines);
    assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
    assert.deepEqual(problems, []);
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});

test('once visited, the game and its played clips load offline, ranges sliced from the cache', async () => {
  const server = await serve();
  const { page, close } = await openPhone('landscape');
  try {
    await page.goto(`${server.url}/?seed=1`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: 10000 });
    await waitForLine(page, /scene 1 menu$/);
    await tapText(page, 'Episode 1');
    await waitForLine(page, /play Tape1Scene1$/);
    const clip = 'clips/tape1/Tape1Scene1.mp4';
    const cached = (urls) => page.evaluate(async (list) => {
      const names = await caches.keys();
      const missing = [];
      for (const url of list) {
        let found = false;
        for (const name of names) {
          if (await (await caches.open(name)).match(new URL(url, location.href).href)) found = true;
        }
        if (!found) missing.push(url);
      }
      return missing;
    }, urls);
    // The played clip's picture and its sound, every block of them.
    const played = [clip, 'clips/tape1/Tape1Scene1.head.m4a'];
    const unkept = async () => Object.entries(await page.evaluate((list) =>
      window.tapeplayOffline.kept(list), played)).filter(([, share]) => share < 1).map(([c]) => c);
    for (let tries = 0; (await unkept()).length > 0; ++tries) {
      assert.ok(tries < 75, `not kept: ${await unkept()}`);
      await page.waitForTimeout(200);
    }
    // Every file the page itself loads.
    const own = await page.evaluate(() => [...document.scripts].map((s) => s.src)
      .concat([...document.querySelectorAll('link[href]')].map((l) => l.href))
      .filter((url) => new URL(url).origin === location.origin));
    assert.deepEqual(await cached(own), []);

    // No server any more: what the page gets, it gets from its cache.
    server.close();
    await page.reload();
    await waitForLine(page, /scene 0 splash$/);
    const answer = await page.evaluate(async (url) => {
      const r = await fetch(url, { headers: { Range: 'bytes=0-1' } });
      return { status: r.status, range: r.headers.get('Content-Range'),
               bytes: (await r.arrayBuffer()).byteLength };
    }, clip);
    assert.equal(answer.status, 206);
    assert.match(answer.range, /^bytes 0-1\/\d+$/);
    assert.equal(answer.bytes, 2);
    const unplayed = await page.evaluate(() => fetch('clips/tape3/Tape3End.mp4')
      .then(() => 'fetched', () => 'offline'));
    assert.equal(unplayed, 'offline', 'nothing answers but the cache');
  } finally {
    await close();
    server.close();
  }
});

test('where the browser blocks sound, the clip plays on silent with a "Tap for sound" badge', async () => {
  const server = await serve();
  const { page, close } = await openPhone('landscape');
  try {
    // A browser that keeps sound stopped until it allows it, as phones do until a gesture counts.
    await page.addInitScript(() => {
      window.soundAllowed = false;
      const Context = window.AudioContext;
      const resume = Context.prototype.resume;
      window.AudioContext = class extends Context {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
        resume() {
          return window.soundAllowed ? resume.call(this) : new Promise(() => {});
        }
      };
    });
    await page.goto(`${server.url}/?seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    await tapText(page, 'Episode 1');
    await waitForLine(page, /play Tape1Scene1$/);
    // The interstitial before the episode holds the clip; it plays once the ad is gone.
    await page.locator('#sound-badge').waitFor({ state: 'visible', timeout: 20000 });
    const current = () => {
      const clips = window.tapeplayClips;
      const el = clips.elements[clips.current];
      const sound = clips.sounds[clips.current];
      return { playing: !!el && !el.paused && el.currentTime > 0,
               heard: (!!sound && sound.node !== null) || clips.soundsStarted > 0 };
    };
    await page.waitForFunction((source) => eval(source)().playing, `(${current})`,
                               { timeout: 10000 });
    assert.equal((await page.evaluate((source) => eval(source)(), `(${current})`)).heard, false);
    await page.evaluate(() => { window.soundAllowed = true; });
    await page.locator('#sound-badge').tap();
    await page.locator('#sound-badge').waitFor({ state: 'hidden', timeout: 5000 });
    await page.waitForFunction((source) => eval(source)().heard, `(${current})`,
                               { timeout: 5000 });
  } finally {
    await close();
    server.close();
  }
});

test('turning the phone redraws the canvas at the new size, sharp at its pixel ratio', async () => {
  const server = await serve();
  const { page, close } = await openPhone('landscape');
  try {
    await page.goto(`${server.url}/?seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    const drawn = () => page.evaluate(() => ({
      output: window.tapeplay.lastDrawList.output,
      canvas: window.tapeplay.lastDrawList.canvas,
      backing: [document.getElementById('screen').width, document.getElementById('screen').height],
    }));
    const before = await drawn();
    assert.deepEqual(before.output, [0, 0, 844 * 3, 390 * 3]);
    assert.deepEqual(before.backing, [844 * 3, 390 * 3]);
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction(() => window.tapeplay.lastDrawList.output[2] === 390 * 3);
    const after = await drawn();
    assert.deepEqual(after.backing, [390 * 3, 844 * 3]);
    // The 16:9 canvas spans the width, letterboxed above and below.
    assert.equal(after.canvas[2], 390 * 3);
    assert.equal(after.canvas[3], Math.round((390 * 3 * 9) / 16));
  } finally {
    await close();
    server.close();
  }
});

test('settings are remembered in the page\'s storage, and each broken one is set aside', async () => {
  const server = await serve();
  const { page, close } = await openPhone();
  try {
    await page.goto(`${server.url}/`);
    await waitForLine(page, /scene 0 splash$/);
    // A profile that does not parse is kept aside and the defaults are used.
    await page.evaluate(() => localStorage.setItem('tapeplay.profile', 'not json'));
    await page.reload();
    await waitForLine(page, /scene 0 splash$/);
    assert.equal(await page.evaluate(() => localStorage.getItem('tapeplay.profile.broken')),
                 'not json');
    // One nested past the reader's limit goes beside it, never over it, and saving works.
    const deep = `{"x": ${'['.repeat(5000)}${']'.repeat(5000)}}`;
    await page.evaluate((text) => localStorage.setItem('tapeplay.profile', text), deep);
    await page.reload();
    await waitForLine(page, /scene 0 splash$/);
    assert.equal(await page.evaluate(() => localStorage.getItem('tapeplay.profile.broken')),
                 'not json');
    assert.equal(await page.evaluate(() => localStorage.getItem('tapeplay.profile.broken-2')),
                 deep);
    // A volume stored earlier is read at start and sets the clips' gain (the desktop's curve, the
    // square of the volume); M silences them and saves the mute beside it, on one line, keeping
    // a field of a later version nested as deep as the reader takes.
    const later = `${'['.repeat(255)}1${']'.repeat(255)}`;
    await page.evaluate((text) => localStorage.setItem('tapeplay.profile', text),
                        `{"volume": 0.3, "later": ${later}}`);
    await page.reload();
    await waitForLine(page, /scene 0 splash$/);
    await page.waitForFunction(() => Math.abs(window.tapeplayClips.level - 0.09) < 1e-6);
    await page.keyboard.press('m');
    await page.waitForFunction(() => /"muted":true/.test(localStorage.getItem('tapeplay.profile')));
    await page.waitForFunction(() => window.tapeplayClips.level === 0, null, { timeout: 5000 });
    assert.equal(await page.evaluate(() => localStorage.getItem('tapeplay.profile')),
                 `{"later":${later},"muted":true,"volume":0.3}\n`);
    // A second tab's save since this page read the profile is kept by this page's next one.
    await page.evaluate(() => {
      const stored = JSON.parse(localStorage.getItem('tapeplay.profile'));
      stored.finished = ['episode2'];
      localStorage.setItem('tapeplay.profile', JSON.stringify(stored));
    });
    await page.keyboard.press('m');
    await page.waitForFunction(() => /"muted":false/.test(localStorage.getItem('tapeplay.profile')));
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('tapeplay.profile')));
    assert.equal(stored.volume, 0.3);
    assert.deepEqual(stored.finished, ['episode2']);
  } finally {
    await close();
    server.close();
  }
});

test('a clip\'s subtitles from the .vtt beside it are drawn over the picture', async () => {
  const server = await serve();
  const { page, close } = await openPhone('landscape');
  try {
    await page.goto(`${server.url}/`);
    await waitForLine(page, /scene 1 menu$/, 20000);
    await tapText(page, 'Episode 1');
    await waitForLine(page, /play Tape1Scene1$/, 20000);
    await page.waitForFunction(() => {
      const list = window.tapeplay && window.tapeplay.lastDrawList;
      return list && list.items.some((i) => i.kind === 'text' && /tired traveller/.test(i.text));
    }, null, { timeout: 10000 });
  } finally {
    await close();
    server.close();
  }
});

test('a game controller moves the focus with its D-pad and presses with A', async () => {
  const server = await serve();
  const { page, close } = await openPhone('landscape');
  try {
    // One controller in the standard mapping, its buttons set by the test.
    await page.addInitScript(() => {
      window.testPad = { index: 0, connected: true, axes: [0, 0, 0, 0],
                         buttons: Array.from({ length: 17 }, () => ({ pressed: false })) };
      navigator.getGamepads = () => [window.testPad];
    });
    await page.goto(`${server.url}/`);
    await waitForLine(page, /scene 1 menu$/, 20000);
    const tap = async (button) => {
      await page.evaluate((b) => { window.testPad.buttons[b].pressed = true; }, button);
      await page.waitForTimeout(200);
      await page.evaluate((b) => { window.testPad.buttons[b].pressed = false; }, button);
      await page.waitForTimeout(200);
    };
    await tap(13);  // D-pad down: the first button takes the focus
    await tap(0);   // A presses it
    await waitForLine(page, /scene [234] /, 10000);
  } finally {
    await close();
    server.close();
  }
});

test('each controller\'s left stick moves the focus once per push, on its own', async () => {
  const server = await serve();
  const { page, close } = await openPhone('landscape');
  try {
    // Two controllers in the standard mapping, their sticks and buttons set by the test.
    await page.addInitScript(() => {
      const pad = (index) => ({ index, connected: true, axes: [0, 0, 0, 0],
                                buttons: Array.from({ length: 17 }, () => ({ pressed: false })) });
      window.testPads = [pad(0), pad(1)];
      navigator.getGamepads = () => window.testPads;
    });
    await page.goto(`${server.url}/`);
    await waitForLine(page, /scene 1 menu$/, 20000);
    const set = async (change) => {
      await page.evaluate(change);
      await page.waitForTimeout(200);
    };
    await set(() => { window.testPads[0].axes[1] = 0.9; });  // down: the first episode
    await set(() => { window.testPads[0].axes[1] = 0.4; });  // not back near the middle
    await set(() => { window.testPads[0].axes[1] = 1; });    // so still the same push
    await set(() => { window.testPads[1].axes[1] = 0.7; });  // the other's own push: the second
    await set(() => { window.testPads[0].buttons[0].pressed = true; });  // A presses it
    await waitForLine(page, /scene 3 /, 10000);
  } finally {
    await close();
    server.close();
  }
});
