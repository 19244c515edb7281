// The first visit over a slow link: the loading screen is painted by the HTML at once and counts
// the game's download, and the cut web font draws the game's text with the system's font beyond it.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, openPhone, waitForLine, withPageLines } = require('./harness');
const { createLink } = require('./serve');

test('a first visit over slow 4G shows the loading screen with its progress until the game draws', async () => {
  const server = await serve({ link: createLink({ mbit: 1.6, rttMs: 150 }) });
  const { page, close } = await openPhone('portrait');
  try {
    await page.goto(`${server.url}/?sw=0`, { waitUntil: 'commit' });
    await page.locator('#loading-screen').waitFor({ state: 'visible', timeout: 10000 });
    // The bar moves while the game's code comes in, before the game has drawn anything.
    const progress = [];
    while (progress.length < 200) {
      const now = await page.evaluate(() => ({
        value: Number(document.getElementById('loading-screen').getAttribute('aria-valuenow') || 0),
        drawn: !!(window.tapeplay && window.tapeplay.firstDrawAt !== null),
      }));
      if (now.drawn) break;
      progress.push(now.value);
      await page.waitForTimeout(100);
    }
    assert.ok(progress.some((v) => v > 0 && v < 100), `no progress shown: ${progress.join(' ')}`);
    await waitForLine(page, /scene 0 splash$/, 60000);
    await page.locator('#loading-screen').waitFor({ state: 'hidden', timeout: 5000 });

    // The game's text in the web font; a script the cut font lacks still gets the system's glyphs.
    const font = await page.evaluate(async () => {
      await document.fonts.ready;
      const context = document.createElement('canvas').getContext('2d');
      context.font = '32px "DejaVu Sans", sans-serif';
      return { loaded: document.fonts.check('16px "DejaVu Sans"', 'Episode'),
               cyrillic: context.measureText('Жук').width };
    });
    assert.ok(font.loaded, 'the web font is loaded');
    assert.ok(font.cyrillic > 20, `text beyond the cut font measures ${font.cyrillic} px`);
    const fontBytes = server.sent.get('/fonts/DejaVuSans.woff2');
    assert.ok(fontBytes > 0 && fontBytes < 64 * 1024, `the web font is ${fontBytes} bytes`);
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});
