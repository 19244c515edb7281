// A player on a phone: from the splash through the menu and all three episodes by touch, with
// wrong, right and typed answers (typed into the page's real text input element), back to the
// menu after each; the scenes and clips play in the order the headless runner plays them.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { phones, serve, openPhone, headlessTrace, waitForLine, playAllEpisodes,
        withPageLines } = require('./harness');

const story = (lines) => lines.map((l) => l.replace(/^[\d.]+ /, ''))
  .filter((l) => /^(play|scene) /.test(l));

for (const phone of ['portrait', 'landscape']) {
  test(`a phone held ${phone} plays all three episodes by touch and typing`, async () => {
    const server = await serve();
    const { page, problems, close } = await openPhone(phone);
    try {
      await page.goto(`${server.url}/?seed=1`);
      // Upright, the game waits for the phone to turn.
      if (phone === 'portrait') {
        await waitForLine(page, /page upright$/);
        await page.setViewportSize(phones.landscape.viewport);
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
      // Each clip came up on top holding its first frame, never black or stale, and its sound
      // started with it.
      const starts = await page.evaluate(() => window.tapeplay.clipStarts.map((s) => ({
        clip: s.url.replace(/^.*\//, ''), held: s.heldFirstFrame })));
      assert.deepEqual(starts.filter((s) => !s.held), []);
      assert.ok(await page.evaluate(() => window.tapeplayClips.soundsStarted) >= starts.length);
      assert.deepEqual(problems, []);
    } catch (error) {
      throw await withPageLines(page, error);
    } finally {
      await close();
      server.close();
    }
  });
}
