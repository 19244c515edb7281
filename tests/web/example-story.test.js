// A story added under examples/ plays on the web with no list edited by hand: the build packs
// it and lists it for the page and the module; a player opens
// it by the page's address and plays it by touch to its end and back. In every engine tested.
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const { serve, engines, withBrowser, site, waitForLine, tapText, backToMenu } = require('./harness');

const examples = path.resolve(__dirname, '../../examples');

// Each story's package comes down only when it is opened; the worker installs the game's files.
test('the site lists every story of examples/, and only those', () => {
  const folders = fs.readdirSync(examples)
    .filter((name) => fs.existsSync(path.join(examples, name, 'build-order.json'))).sort();
  assert.ok(folders.includes('well'), folders.join(', '));
  const listed = JSON.parse(fs.readFileSync(path.join(site, 'stories.json'), 'utf8')).stories;
  assert.deepEqual(listed, folders);
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const shell = JSON.parse(/^const SHELL = (\[.*\]);$/m.exec(worker)[1]);
  assert.ok(shell.includes('tapeplay.wasm') && shell.includes('page.js'), shell.join(', '));
  assert.deepEqual(shell.filter((file) => /^[^/]+\.(js|data)$/.test(file) &&
                                          folders.includes(file.replace(/\.\w+$/, ''))), []);
});

for (const engine of engines()) {
  test(`${engine}: ?story=well plays the wishing-well story to its end and back`, async () => {
    const server = await serve();
    try {
      await withBrowser(engine, 'landscape', async (page) => {
        await page.goto(`${server.url}/?story=well&seed=1`);
        await waitForLine(page, /scene 1 menu$/);
        await tapText(page, 'Walk to the well');
        await tapText(page, 'Climb down to look');
        await waitForLine(page, /end WellSlip$/);
        await tapText(page, 'Drop a coin in');
        await waitForLine(page, /end WellWish$/);
        await backToMenu(page, 2);

        const lines = await page.evaluate(() => window.tapeplay.lines);
        const played = lines.map((l) => / play (\w+)$/.exec(l)).filter(Boolean).map((m) => m[1]);
        assert.deepEqual(played, ['WellArrive', 'WellSlip', 'WellWish']);
        // Each clip came from the story's folder of the site and played to its end.
        const ended = await page.evaluate(() => window.tapeplay.endedClips);
        assert.deepEqual(ended.map((url) => url.replace(/^(.*\/)?clips\//, '')),
                         played.map((name) => `well/${name}.mp4`));
        assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
        assert.deepEqual(await page.problems(), []);
      });
    } finally {
      server.close();
    }
  });
}
