// Playing by touch on a phone: the pause button and the history's back gesture open the pause
// screen; on the smallest common landscape phone every target of the menu, a question, the
// pause screen and an ad takes a finger over at least 44x44 CSS pixels, the hints speak of taps
// and the sound badge covers no control; an upright phone holds the game until it turns.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, openPhone, tapText, waitForLine, drawnTexts, touchTargets, typeAnswer,
        withPageLines } = require('./harness');

const overlaps = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] &&
  b[1] < a[1] + a[3];

// Every target at least 44 CSS pixels each way, and the sound badge (shown as where the browser
// holds sound back) over none of the others.
async function checkTargets(page, where, expected) {
  await page.evaluate(() => window.tapeplay.soundBlocked(true));
  const all = await touchTargets(page);
  await page.evaluate(() => window.tapeplay.soundBlocked(false));
  const names = all.map((t) => t.name);
  for (const name of expected) {
    assert.ok(names.some((n) => n.endsWith(name)), `${where}: no target ${name} in ${names}`);
  }
  for (const t of all) {
    assert.ok(t.rect[2] >= 44 && t.rect[3] >= 44,
              `${where}: ${t.name} takes ${t.rect[2].toFixed(1)}x${t.rect[3].toFixed(1)} CSS px`);
  }
  const badge = all.find((t) => t.name === '#sound-badge');
  assert.ok(badge, `${where}: the badge shows`);
  for (const t of all) {
    if (t !== badge) assert.ok(!overlaps(badge.rect, t.rect), `${where}: the badge covers ${t.name}`);
  }
}

async function waitForText(page, text, timeout = 30000) {
  const until = Date.now() + timeout;
  while (!(await drawnTexts(page)).some((t) => t.text === text)) {
    if (Date.now() > until) throw new Error(`'${text}' was not drawn within ${timeout} ms`);
    await page.waitForTimeout(50);
  }
}

test('by touch on a 667x375 phone: the pause button, the sizes of every target, the hints', async () => {
  const server = await serve();
  const { page, problems, close } = await openPhone('small');
  try {
    await page.goto(`${server.url}/?seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    await page.locator('#pause').waitFor({ state: 'visible' });
    await checkTargets(page, 'the menu', ['Episode1', 'Episode2', 'Episode3', '#pause']);

    // The pause button opens the pause screen, laid out for a finger, with no key hints.
    await page.locator('#pause').tap();
    await waitForText(page, 'Resume');
    await page.locator('#pause').waitFor({ state: 'hidden' });
    await checkTargets(page, 'the pause screen', ['resume', 'subtitles', 'sound', 'quit']);
    let texts = (await drawnTexts(page)).map((t) => t.text);
    assert.deepEqual(texts.filter((t) => /Esc|F11|Press/.test(t)), []);
    await tapText(page, 'Sound: on');
    await waitForText(page, 'Sound: off');
    assert.equal(await page.evaluate(() => window.tapeplayClips.level), 0);
    // The tapped button looks as the untouched one beside it: no hover stays behind a finger.
    const buttonColour = (label) => page.evaluate((text) => {
      const items = window.tapeplay.lastDrawList.items;
      const t = items.find((i) => i.kind === 'text' && i.text === text);
      const inside = (a, b) => a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] &&
        a[1] + a[3] <= b[1] + b[3];
      const button = items.filter((i) => i.kind === 'round' && inside(t.rect, i.rect)).pop();
      return button.color;
    }, label);
    assert.deepEqual(await buttonColour('Sound: off'), await buttonColour('Resume'));
    await tapText(page, 'Sound: off');
    await tapText(page, 'Resume');
    await page.locator('#pause').waitFor({ state: 'visible' });

    await tapText(page, 'Episode 1');
    await waitForText(page, 'Close', 60000);
    await checkTargets(page, 'the ad', ['close-ad']);
    await tapText(page, 'Close');

    await waitForLine(page, /on Canvas\/inputText$/, 60000);
    await checkTargets(page, 'the typed question', ['inputText/Field']);
    texts = (await drawnTexts(page)).map((t) => t.text);
    assert.ok(texts.includes('Tap the field, type your answer, then Go'), texts.join('\n'));
    assert.ok(!texts.includes('Press Enter to answer'));
    await typeAnswer(page, 'Yes');
    await waitForLine(page, /on Canvas\/buttons$/, 60000);
    await checkTargets(page, 'the question with buttons', ['RightAnswer', 'WrongAnswer']);

    // During a question too, the pause button opens the pause screen, here with Main menu.
    await page.locator('#pause').tap();
    await waitForText(page, 'Main menu');
    await checkTargets(page, 'the pause screen in an episode', ['resume', 'main-menu', 'quit']);
    assert.deepEqual(problems, []);
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});

test('the back gesture opens the pause screen and stays in the game, each time', async () => {
  const server = await serve();
  const { page, problems, close } = await openPhone('landscape');
  try {
    await page.goto(`${server.url}/?seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    const address = page.url();
    await tapText(page, 'Episode 1');  // the player's first tap
    await waitForLine(page, /play Tape1Scene1$/, 60000);
    for (let time = 1; time <= 2; time += 1) {
      await page.locator('#pause').waitFor({ state: 'visible', timeout: 30000 });
      await page.goBack();
      await waitForText(page, 'Resume', 5000);
      assert.equal(page.url(), address);
      assert.ok(await page.evaluate(() => window.tapeplay.lines.length > 0), 'the same page');
      await tapText(page, 'Resume');
    }
    // One entry of the game's own at most, however often it paused.
    assert.ok(await page.evaluate(() => history.length) <= 3);
    assert.deepEqual(problems, []);
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});

test('an upright phone holds the game with "Turn your phone" and goes on once turned', async () => {
  const server = await serve();
  const { page, problems, close } = await openPhone('portrait');
  try {
    await page.goto(`${server.url}/?seed=1`);
    await waitForLine(page, /page upright$/);
    await waitForText(page, 'Turn your phone');
    assert.ok(await page.locator('#pause').isHidden());
    // The splash's six seconds do not pass while upright.
    await page.waitForTimeout(7000);
    let lines = await page.evaluate(() => window.tapeplay.lines);
    assert.ok(!lines.some((l) => l.endsWith('scene 1 menu')), lines.join('\n'));
    await page.setViewportSize({ width: 844, height: 390 });
    await waitForLine(page, /page on its side$/);
    await waitForLine(page, /scene 1 menu$/, 15000);
    assert.ok(!(await drawnTexts(page)).some((t) => t.text === 'Turn your phone'));
    // The installed app asks for landscape too.
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    assert.equal(manifest.orientation, 'landscape');
    lines = await page.evaluate(() => window.tapeplay.lines);
    assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
    assert.deepEqual(problems, []);
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});
