// A player on a phone: from the splash through the menu and all three episodes by touch, with
// wrong, right and typed answers (typed into the page's real text input element), back to the
// menu after each; the scenes and clips play in the order the headless runner plays them, each
// clip's sound starting with its picture. In every engine tested.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const {serve, engines, withBrowser, headlessTrace, untimed, waitForLine, playAllEpisodes} =
    require('./harness');

const story = (lines) => lines.map(untimed).filter((l) => /^(play|scene) /.test(l));

for (const engine of engines()) {
  for (const phone of ['portrait', 'landscape']) {
    const name = `${engine}: a phone held ${phone} plays all three episodes`;
    // WebKitWebDriver's taps arrive as a mouse's and the page sees no touch screen, so a tall
    // window is a desktop's, which does not hold the game as an upright phone does.
    const skip = engine === 'webkit' && phone === 'portrait' &&
      'WebKitGTK under its driver has no touch screen: no upright phone to turn';
    test(`${name} by touch and typing`, { skip }, async () => {
      const server = await serve();
      try {
        await withBrowser(engine, phone, async (page) => {
          await page.goto(`${server.url}/?seed=1`);
          // Upright, the game waits for the phone to turn.
          if (phone === 'portrait') {
            await waitForLine(page, /page upright$/);
            await page.resize('landscape');
          }
          await waitForLine(page, /scene 1 menu$/);

          await playAllEpisodes(page);

          const lines = await page.evaluate(() => window.tapeplay.lines);
          assert.deepEqual(story(lines), story(headlessTrace('all-episodes.play')));
          assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
          // Each clip ended because its element played it to its end.
          const ended = await page.evaluate(() => window.tapeplay.endedClips);
          const endedNames = ended.map((url) => url.replace(/^.*\//, '').replace(/\.mp4$/, ''));
          const ends = lines.map((l) => / end (\w+)$/.exec(l)).filter(Boolean).map((m) => m[1]);
          assert.deepEqual(endedNames, ends);
          // Each clip came up on top holding its first frame, never black, stale or at its end,
          // and its sound started with it.
          const starts = await page.evaluate(() => window.tapeplay.clipStarts.map((s) => ({
            clip: s.url.replace(/^.*\//, ''), held: s.heldFirstFrame, sound: s.hasSound,
            heard: s.soundAt !== null })));
          assert.deepEqual(starts.filter((s) => !s.held), []);
          assert.ok(starts.some((s) => s.sound), 'the clips have sound');
          assert.deepEqual(starts.filter((s) => s.sound && !s.heard), [],
                           'clips whose sound never started');
          assert.deepEqual(await page.problems(), []);
        });
      } finally {
        server.close();
      }
    });
  }
}
