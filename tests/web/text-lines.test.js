// The page draws the lines the shared composer broke, and on a phone-sized page they are the
// desktop's lines for the same drawable: a long label and a subtitle cue, on a small and a
// large phone, against the table the desktop's own test checks (tests/data/phone-lines.json).
'use strict';

const assert = require('assert/strict');
const path = require('path');
const { test } = require('node:test');
const { serve, engines, withBrowser, tapText, waitForLine, drawnTexts } = require('./harness');

const table = require(path.resolve(__dirname, '../data/phone-lines.json'));

// WebKitGTK under its driver draws at a pixel ratio of 1 with hinted glyphs, about 4% wider
// than SDL_ttf at the cue's 18 pixels, so a word the desktop fits at the line's end moves down.
// Phones' WebKit draws at 2 or 3 unhinted.
const hintedAtRatioOne = (engine, c) => engine === 'webkit' && 'cue' in c &&
  'WebKitGTK at ratio 1 measures hinted text wider than SDL_ttf';

// The drawn lines that begin with the text's first words, as many as the table has.
async function linesOf(page, text, count) {
  const start = text.split(' ').slice(0, 3).join(' ');
  const until = Date.now() + 60000;
  for (;;) {
    const texts = (await drawnTexts(page)).map((d) => d.text);
    const at = texts.findIndex((t) => t.startsWith(start));
    if (at >= 0) return texts.slice(at, at + count);
    // An ad may come before the episode.
    if (texts.includes('Close')) await tapText(page, 'Close');
    if (Date.now() > until) throw new Error(`'${start}' was not drawn:\n${texts.join('\n')}`);
    await page.sleep(50);
  }
}

for (const engine of engines()) {
  for (const phone of ['small', 'landscape']) {
    test(`${engine}: on the ${phone} phone a long label and a subtitle break where the desktop \
breaks them`, async (t) => {
      const server = await serve();
      try {
        await withBrowser(engine, phone, async (page) => {
          await page.goto(`${server.url}/?seed=1`);
          await waitForLine(page, /scene 1 menu$/);
          const output = await page.evaluate(() => window.tapeplay.lastDrawList.output);
          const cases = table.cases.filter((c) => c.phone[0] === output[2] &&
                                                  c.phone[1] === output[3]);
          assert.ok(cases.length > 0, `the table has no case for ${output[2]}x${output[3]}`);
          await tapText(page, 'Episode 1');
          // The cue shows while the first clip plays, the question when it ends.
          cases.sort((a, b) => ('cue' in b) - ('cue' in a));
          for (const c of cases) {
            const text = c.cue || c.label;
            const lines = await linesOf(page, text, c.lines.length);
            await t.test(`${output[2]}x${output[3]}: ${text}`, { todo: hintedAtRatioOne(engine, c) },
                         () => assert.deepEqual(lines, c.lines));
          }
        });
      } finally {
        server.close();
      }
    });
  }
}
