// The web build plays a script on its virtual clock exactly as the headless runner does, in every
// engine tested.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, engines, withBrowser, playScript, headlessTrace } = require('./harness');

for (const engine of engines()) {
  for (const [script, phone, seed] of [['all-episodes.play', 'portrait', 1],
                                       ['episode1-start.play', 'landscape', 7]]) {
    const name = `${engine}: ${script} (seed ${seed}) on a ${phone} phone gives the headless trace`;
    test(`${name} line for line`, async () => {
      const server = await serve();
      try {
        await withBrowser(engine, phone, async (browser) => {
          const run = await playScript(browser, server.url, script, seed);
          assert.equal(run.failure, null);
          assert.deepEqual(run.lines, headlessTrace(script, seed));
          assert.deepEqual(await browser.problems(), []);
        });
      } finally {
        server.close();
      }
    });
  }

  test(`${engine}: a script with a mistake stops before it starts, naming the line`, async () => {
    const server = await serve();
    try {
      await withBrowser(engine, 'landscape', async (browser) => {
        const run = await playScript(browser, server.url, 'mistake.play');
        assert.match(run.failure, /script\.play:2: /);
        assert.ok(!run.lines.some((l) => l.includes('scene 0')), 'nothing played');
      });
    } finally {
      server.close();
    }
  });
}
