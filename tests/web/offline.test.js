// Offline play, honestly: a returning player without a network gets an episode only when every
// clip it can show is kept on the phone; one never played says it needs a connection and does not
// start, one kept for offline from the menu starts and plays.
// Chromium only: going offline needs its automation's network switch, which no WebDriver has.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, openPhone, tapText, waitForLine, drawnTexts, withPageLines } = require('./harness');

async function controlled(page, url) {
  await page.goto(url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                             { timeout: 10000 });
}

// The keep control on the menu for an episode, and what it says.
const keepButton = (page, name) => page.locator('#keep-panel .keep', { hasText: `${name}:` });
const keepText = async (page, name) => (await keepButton(page, name).textContent()).replace(`${name}: `, '');

const since = (lines, from) => lines.slice(from);

test('offline, an episode never played says it needs a connection and does not start; one kept for offline plays', async () => {
  const server = await serve();
  const { page, problems, close } = await openPhone('landscape');
  try {
    await controlled(page, `${server.url}/?seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    // Kept for offline from the menu, with its progress shown until it is whole.
    await page.waitForSelector('#keep-panel .keep', { state: 'visible', timeout: 10000 });
    const shares = new Set();
    assert.equal(await keepText(page, 'Episode 2'), 'Keep for offline');
    await keepButton(page, 'Episode 2').tap();
    const until = Date.now() + 60000;
    for (let text = ''; text !== 'Kept for offline \u2713'; text = await keepText(page, 'Episode 2')) {
      if (/%/.test(text)) shares.add(text);
      assert.ok(Date.now() < until, `Episode 2 not kept: ${text}`);
      await page.waitForTimeout(20);
    }
    assert.ok(shares.size > 0, 'its progress shows on the way');
    assert.equal(await keepText(page, 'Episode 1'), 'Keep for offline', 'the others stay as they were');

    // A returning player with no network: the page and its store come from the phone.
    await page.context().setOffline(true);
    await page.reload();
    await waitForLine(page, /scene 1 menu$/);
    await page.waitForSelector('#keep-panel .keep', { state: 'visible', timeout: 10000 });
    assert.equal(await keepText(page, 'Episode 2'), 'Kept for offline \u2713', 'read back from the store');

    let from = (await page.evaluate(() => window.tapeplay.lines)).length;
    await tapText(page, 'Episode 1');
    await waitForLine(page, /needs connection episode1$/, 10000);
    await tapText(page, 'No connection', 5000);  // the dialog is up
    const said = (await drawnTexts(page)).map((t) => t.text).join(' ');
    assert.match(said, /Episode 1 needs a connection/);
    await page.waitForTimeout(1500);
    let lines = since(await page.evaluate(() => window.tapeplay.lines), from);
    assert.deepEqual(lines.filter((l) => /^\S+ (scene \d|play |sdk primary show|error )/.test(l)), [],
                     'no interstitial, no scene, no clip, no error');
    assert.ok(await keepButton(page, 'Episode 2').isHidden(), 'the dialog alone takes a tap');
    await tapText(page, 'OK', 5000);
    await waitForLine(page, /off Canvas\/NeedsConnection$/, 5000);
    assert.ok(await keepButton(page, 'Episode 2').isVisible(), 'the menu is as it was');

    from = (await page.evaluate(() => window.tapeplay.lines)).length;
    await tapText(page, 'Episode 2');
    await waitForLine(page, /scene 3 episode2$/, 15000);
    const end = Date.now() + 60000;
    while (!(await page.evaluate(() => window.tapeplay.lines.some((l) => l.endsWith(' end Tape2Scene1'))))) {
      if ((await drawnTexts(page)).some((t) => t.text === 'Close')) await tapText(page, 'Close');
      assert.ok(Date.now() < end, 'the kept episode\'s first clip did not play to its end');
      await page.waitForTimeout(100);
    }
    lines = since(await page.evaluate(() => window.tapeplay.lines), from);
    assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
    assert.equal(await page.evaluate(() => document.getElementById('keep-panel').hidden), true,
                 'the keep controls go with the menu');
    assert.deepEqual(problems, []);
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});

test('an episode the phone has no room for is not begun: the keep control and the notice say so', async () => {
  const server = await serve();
  const { page, problems, close } = await openPhone('landscape');
  try {
    // The phone's free room, as the browser estimates it.
    await page.addInitScript(() => {
      window.testFree = 1e9;
      navigator.storage.estimate = async () => ({ usage: 1e6, quota: 1e6 + window.testFree });
    });
    await controlled(page, `${server.url}/?seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    await page.waitForSelector('#keep-panel .keep', { state: 'visible', timeout: 10000 });
    assert.equal(await page.locator('#storage-notice').isHidden(), true);
    await page.evaluate(() => { window.testFree = 1000; });
    const before = [...server.sent.keys()].filter((p) => p.startsWith('/clips/tape3/'));
    await keepButton(page, 'Episode 3').tap();
    await page.waitForFunction(() => !document.getElementById('storage-notice').hidden, null,
                               { timeout: 5000 });
    assert.equal(await keepText(page, 'Episode 3'), 'No room left on this phone');
    await page.waitForTimeout(1000);
    assert.deepEqual([...server.sent.keys()].filter((p) => p.startsWith('/clips/tape3/')), before,
                     'nothing of it was fetched');
    // Not asked for again on the next visit.
    assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('tapeplay.keeping'))), []);
    assert.deepEqual(problems, []);
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});
