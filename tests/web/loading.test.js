// The first visit over a slow link: the loading screen is painted by the HTML at once and counts
// the game's download, and the cut web font draws the game's text with the system's font beyond
// it, in every engine tested.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, engines, withBrowser, waitForLine } = require('./harness');
const { createLink } = require('./serve');

for (const engine of engines()) {
  test(`${engine}: a first visit over slow 4G shows the loading screen with its progress until the game draws`, async () => {
    const server = await serve({ link: createLink({ mbit: 1.6, rttMs: 150 }) });
    try {
      await withBrowser(engine, 'landscape', async (browser) => {
        await browser.goto(`${server.url}/?sw=0`);
        // The bar moves while the game's code comes in, before the game has drawn anything.
        const progress = [];
        for (;;) {
          const now = await browser.evaluate(() => {
            const screen = document.getElementById('loading-screen');
            return { value: Number(screen.getAttribute('aria-valuenow') || 0),
                     shown: !screen.hidden && screen.getBoundingClientRect().height > 0,
                     drawn: !!(window.tapeplay && window.tapeplay.firstDrawAt !== null) };
          });
          if (now.drawn || progress.length >= 200) break;
          assert.ok(now.shown, 'the loading screen shows until the game draws');
          progress.push(now.value);
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        assert.ok(progress.some((v) => v > 0 && v < 100), `no progress shown: ${progress.join(' ')}`);
        await waitForLine(browser, /scene 0 splash$/, 60000);
        await browser.waitFor(() => document.getElementById('loading-screen').hidden, null,
                              { timeout: 5000 });

        // The game's text in the web font; a script the cut font lacks still gets the system's
        // glyphs.
        const font = await browser.evaluate(() => document.fonts.ready.then(() => {
          const context = document.createElement('canvas').getContext('2d');
          context.font = '32px "DejaVu Sans", sans-serif';
          return { loaded: document.fonts.check('16px "DejaVu Sans"', 'Episode'),
                   cyrillic: context.measureText('Жук').width };
        }));
        assert.ok(font.loaded, 'the web font is loaded');
        assert.ok(font.cyrillic > 20, `text beyond the cut font measures ${font.cyrillic} px`);
        const fontBytes = server.sent.get('/fonts/DejaVuSans.woff2');
        assert.ok(fontBytes > 0 && fontBytes < 64 * 1024, `the web font is ${fontBytes} bytes`);
      });
    } finally {
      server.close();
    }
  });
}
