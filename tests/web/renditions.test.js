// The rendition a clip plays follows the link and the screen: over a slow link the first clip
// plays a lower one than at full speed, the element shows that rendition's picture, and the
// trace names the choice; once the worker has timed the slow link, the next pick follows it.
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const { serve, engines, withBrowser, waitForLine, tapText, site } = require('./harness');
const { createLink } = require('./serve');

const list = JSON.parse(fs.readFileSync(path.join(site, 'clips/renditions.json'), 'utf8'));
const choice = /^rendition tape1\/Tape1Scene1\.mp4: (\d+)p/;

// Episode 1's first clip as the player gets it: its trace line, and the picture its element shows.
async function firstClip(browser, url) {
  await browser.goto(`${url}/?seed=1`);
  await waitForLine(browser, /scene 1 menu$/, 120000);
  await browser.waitFor(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  await tapText(browser, 'Episode 1');
  await waitForLine(browser, choice, 30000);
  const line = (await browser.evaluate(() => window.tapeplay.lines)).find((l) => choice.test(l));
  const picture = await browser.waitFor(() => {
    const el = [...document.querySelectorAll('#clips video')]
      .find((v) => /\/Tape1Scene1(\.\d+p)?\.mp4$/.test(v.currentSrc));
    return el && el.readyState >= 2 && el.videoHeight > 0 &&
      { src: el.currentSrc, width: el.videoWidth, height: el.videoHeight };
  }, null, { timeout: 120000 });
  return { line, height: Number(choice.exec(line)[1]), picture };
}

for (const engine of engines()) {
  test(`${engine}: a slow link plays a lower rendition than full speed, the one its element shows`, async () => {
    const fast = await serve();
    const slow = await serve({ link: createLink({ mbit: 0.8, rttMs: 100 }) });
    try {
      await withBrowser(engine, 'landscape', async (browser) => {
        // Each server is an origin of its own: its own worker, cache and measure.
        const full = await firstClip(browser, fast.url);
        const low = await firstClip(browser, slow.url);
        assert.ok(low.height < full.height, `${low.line}\nagainst\n${full.line}`);
        const rendition = list['tape1/Tape1Scene1.mp4'].renditions.find((r) => r.height === low.height);
        assert.ok(rendition, low.line);
        assert.ok(low.picture.src.endsWith(`/clips/${rendition.file}`), JSON.stringify(low.picture));
        assert.deepEqual([low.picture.width, low.picture.height], [rendition.width, rendition.height]);
        assert.match(low.line, /Mbit\/s from the game's download$/);

        // The worker times the slow link's blocks; a clip opened after that picks from it.
        await browser.waitFor(() => {
          const next = window.tapeplayRenditions.pick('clips/tape2/Tape2Scene1.mp4');
          return / measured$/.test(next.line) && next;
        }, null, { timeout: 60000 }).then((next) => {
          const measured = Number(/ ([\d.]+) Mbit\/s measured$/.exec(next.line)[1]);
          assert.ok(measured > 0.2 && measured < 0.8, next.line);
          assert.ok(!/\(the source\)/.test(next.line), next.line);
        });
      });
    } finally {
      fast.close();
      slow.close();
    }
  });
}
