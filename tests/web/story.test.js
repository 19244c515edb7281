// The example story packed beside the game: opened by name from the address, played by touch and
// typing from its menu to its end and back; a name that is not a packed story starts nothing.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, openPhone, waitForLine, tapText, typeAnswer, backToMenu,
        withPageLines } = require('./harness');

test('?story=ferry plays the sample story from its menu to its end and back', async () => {
  const server = await serve();
  const { page, problems, close } = await openPhone('landscape');
  const fetched = [];
  page.on('request', (req) => fetched.push(new URL(req.url()).pathname));
  try {
    await page.goto(`${server.url}/?story=ferry&seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    await tapText(page, 'Board the ferry');
    await tapText(page, 'Slip aboard without paying');
    await waitForLine(page, /end FerryCaught$/);
    await tapText(page, 'Pay with your silver coin');
    await tapText(page, "Ring the ship's bell");
    await waitForLine(page, /on Canvas\/Word$/);
    await typeAnswer(page, 'beacons');
    await waitForLine(page, /end FerryRefused$/);
    await typeAnswer(page, 'Lantern');
    await backToMenu(page, 2);

    const lines = await page.evaluate(() => window.tapeplay.lines);
    const played = lines.map((l) => / play (\w+)$/.exec(l)).filter(Boolean).map((m) => m[1]);
    assert.deepEqual(played, ['FerryDock', 'FerryCaught', 'FerryCrossing', 'FerryFog',
                              'FerryIsland', 'FerryRefused', 'FerryEnd']);
    const ended = await page.evaluate(() => window.tapeplay.endedClips);
    // Each clip came from the story's folder of the site and played to its end in its element.
    assert.deepEqual(ended.map((url) => url.replace(/^(.*\/)?clips\//, '')),
                     played.map((name) => `ferry/${name}.mp4`));
    assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
    assert.deepEqual(problems, []);
    // The story's own package came down; the game's scenes stayed out of it.
    assert.ok(fetched.includes('/ferry.data'), fetched.join('\n'));
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});

test('the game alone does not fetch a story package, and an unknown story starts nothing', async () => {
  const server = await serve();
  const { page, close } = await openPhone('landscape');
  const fetched = [];
  page.on('request', (req) => fetched.push(new URL(req.url()).pathname));
  try {
    await page.goto(`${server.url}/?seed=1&sw=0`);
    await waitForLine(page, /scene 1 menu$/);
    assert.deepEqual(fetched.filter((p) => /^\/ferry\./.test(p)), []);

    fetched.length = 0;
    await page.goto(`${server.url}/?story=..%2Fcontent&sw=0`);
    await page.waitForFunction(() => window.tapeplay && window.tapeplay.scriptOver);
    const lines = await page.evaluate(() => window.tapeplay.lines);
    assert.match(lines.join('\n'), /error: there is no story '\.\.\/content'/);
    assert.deepEqual(fetched.filter((p) => /tapeplay\.(js|wasm|data)$|ferry/.test(p)), []);
  } finally {
    await close();
    server.close();
  }
});
