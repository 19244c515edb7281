// Phone-sized screenshots of the web build for the docs: the menu, a question, the typed
// answer's field with the keyboard's text in it, an ad, a clip held by its loading sign, the pause
// screen opened by touch, an episode offline that needs a connection, and an upright phone asked
// to turn.
//   node tests/web/screenshots.js OUT_DIR
'use strict';

const path = require('path');
const { serve, openPhone, tapText, waitForLine, drawnTexts } = require('./harness');

(async () => {
  const out = path.resolve(process.argv[2] || 'docs');
  // The episode's first clip comes late, so the game waits for it with its loading sign.
  const late = 15000;
  const server = await serve({ late: { '/clips/tape1/Tape1Scene1.mp4': late,
                                       '/clips/tape1/Tape1Scene1.m4a': late } });
  const { page, close } = await openPhone('landscape');
  // At CSS pixels, a phone screen's size in the docs.
  const shot = (name) => page.screenshot({ path: path.join(out, `web-${name}.png`), scale: 'css' });
  try {
    await page.goto(`${server.url}/?seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    await page.waitForTimeout(300);
    await shot('menu');
    await tapText(page, 'Episode 1');
    // The interstitial before the episode.
    const until = Date.now() + 10000;
    while (!(await drawnTexts(page)).some((t) => t.text === 'Sponsored') && Date.now() < until) {
      await page.waitForTimeout(50);
    }
    await page.waitForTimeout(300);
    await shot('ad');
    await page.locator('#loading').waitFor({ state: 'visible', timeout: late });
    await page.waitForTimeout(300);
    await shot('loading');
    await waitForLine(page, /on Canvas\/inputText$/, 60000);
    await page.locator('#answer').tap();
    await page.keyboard.type('Yes');
    await page.waitForTimeout(200);
    await shot('field');
    await page.keyboard.press('Enter');
    await waitForLine(page, /on Canvas\/buttons$/, 60000);
    await page.waitForTimeout(300);
    await shot('question');
    await page.locator('#pause').tap();
    await page.waitForTimeout(300);
    await shot('pause-touch');
  } finally {
    await close();
  }
  // A returning player offline: an episode never played says it needs a connection.
  const offline = await openPhone('landscape');
  try {
    await offline.page.goto(`${server.url}/?seed=1`);
    await offline.page.evaluate(() => navigator.serviceWorker.ready);
    await waitForLine(offline.page, /scene 1 menu$/);
    await offline.page.context().setOffline(true);
    await tapText(offline.page, 'Episode 3');
    await waitForLine(offline.page, /needs connection episode3$/);
    await offline.page.waitForTimeout(300);
    await offline.page.screenshot({ path: path.join(out, 'web-offline.png'), scale: 'css' });
  } finally {
    await offline.close();
  }
  const upright = await openPhone('portrait');
  try {
    await upright.page.goto(`${server.url}/?seed=1`);
    await waitForLine(upright.page, /page upright$/);
    await upright.page.waitForTimeout(300);
    await upright.page.screenshot({ path: path.join(out, 'web-portrait.png'), scale: 'css' });
  } finally {
    await upright.close();
    server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
