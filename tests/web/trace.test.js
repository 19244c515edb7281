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

  test(`${engine}: a play script runs only from a path of the site itself`, async () => {
    const server = await serve();
    const port = new URL(server.url).port;
    // localhost is this same server under another origin, a host the page must not take a
    // script from; had it fetched one, its failure would be the server's 404, and a data: script
    // would play.
    const others = [`http://localhost:${port}/test-scripts/mistake.play`,
                    `//localhost:${port}/test-scripts/mistake.play`,
                    'data:text/plain,wait%201',
                    `/\\localhost:${port}/test-scripts/mistake.play`];
    try {
      await withBrowser(engine, 'landscape', async (browser) => {
        for (const address of others) {
          await browser.goto(`${server.url}/?script=${encodeURIComponent(address)}`);
          await browser.waitFor(() => window.tapeplay && window.tapeplay.scriptOver);
          const run = await browser.evaluate(() => ({ lines: window.tapeplay.lines,
                                                      failure: window.tapeplay.failure }));
          assert.match(String(run.failure), /\?script= takes a path on this site/, address);
          assert.equal(run.lines.filter((l) => /^error: /.test(l)).length, 1,
                       run.lines.join('\n'));
          assert.ok(!run.lines.some((l) => l.includes('scene 0')), `${address}: nothing played`);
        }
      });
    } finally {
      server.close();
    }
  });
}
