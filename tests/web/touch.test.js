// Playing by touch on a phone: the pause button and the history's back gesture open the pause
// screen; on the smallest common landscape phone every target of the menu, a question, the
// pause screen and an ad takes a finger over at least 44x44 CSS pixels, the hints speak of taps
// and the sound badge covers no control; an upright phone holds the game until it turns. In
// every engine tested, but for what needs a touch screen in WebKit.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, engines, withBrowser, tapText, waitForLine, drawnTexts, touchTargets,
        typeAnswer } = require('./harness');

// WebKitWebDriver's taps arrive as a mouse's and the page sees no touch screen, so the game
// keeps its layout for a mouse there and a tall window is a desktop's.
const noTouchScreen = (engine) => engine === 'webkit' &&
  'WebKitGTK under its driver has no touch screen: the page sees a mouse';

const overlaps = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] &&
  b[1] < a[1] + a[3];

// The screen's targets, each expected one among them and the sound badge (shown as where the
// browser holds sound back) over none of the others; on a touch screen every target at least 44
// CSS pixels each way (a mouse gets the desktop's layout).
async function checkTargets(t, page, where, expected) {
  await page.evaluate(() => window.tapeplay.soundBlocked(true));
  const all = await touchTargets(page);
  await page.evaluate(() => window.tapeplay.soundBlocked(false));
  const names = all.map((target) => target.name);
  for (const name of expected) {
    assert.ok(names.some((n) => n.endsWith(name)), `${where}: no target ${name} in ${names}`);
  }
  const badge = all.find((target) => target.name === '#sound-badge');
  assert.ok(badge, `${where}: the badge shows`);
  for (const target of all) {
    if (target !== badge) {
      assert.ok(!overlaps(badge.rect, target.rect), `${where}: the badge covers ${target.name}`);
    }
  }
  await t.test(`${where}: every target takes at least 44x44 CSS px`,
               { skip: noTouchScreen(page.engine) }, () => {
    for (const { name, rect } of all) {
      assert.ok(rect[2] >= 44 && rect[3] >= 44,
                `${where}: ${name} takes ${rect[2].toFixed(1)}x${rect[3].toFixed(1)} CSS px`);
    }
  });
}

async function waitForText(page, text, timeout = 30000) {
  await page.waitFor((wanted) => {
    const list = window.tapeplay && window.tapeplay.lastDrawList;
    return !!list && list.items.some((i) => i.kind === 'text' && i.text === wanted);
  }, text, { timeout });
}

// The page's pause button as shown, or null while it is hidden.
const pauseButton = () => {
  const button = document.getElementById('pause');
  const box = button.getBoundingClientRect();
  return button.hidden || box.width === 0 ? null
    : { x: box.left + box.width / 2, y: box.top + box.height / 2 };
};

async function tapPauseButton(page) {
  const at = await page.waitFor(pauseButton, null, { timeout: 30000 });
  await page.tap(at.x, at.y);
}

for (const engine of engines()) {
  test(`${engine}: on a 667x375 phone the pause button opens the pause screen; every screen's \
targets take a finger`, async (t) => {
    const server = await serve();
    try {
      await withBrowser(engine, 'small', async (page) => {
        await page.goto(`${server.url}/?seed=1`);
        await waitForLine(page, /scene 1 menu$/);
        await page.waitFor(pauseButton);
        await checkTargets(t, page, 'the menu', ['Episode1', 'Episode2', 'Episode3', '#pause']);

        // The pause button opens the pause screen.
        await tapPauseButton(page);
        await waitForText(page, 'Resume');
        await page.waitFor(() => document.getElementById('pause').hidden);
        await checkTargets(t, page, 'the pause screen', ['resume', 'subtitles', 'quit']);
        await t.test('the pause screen is laid out for a finger, with no key hints',
                     { skip: noTouchScreen(engine) }, async () => {
          const names = (await touchTargets(page)).map((target) => target.name);
          assert.ok(names.includes('sound'), `no sound switch in ${names}`);
          const texts = (await drawnTexts(page)).map((d) => d.text);
          assert.deepEqual(texts.filter((d) => /Esc|F11|Press/.test(d)), []);
          await tapText(page, 'Sound: on');
          await waitForText(page, 'Sound: off');
          assert.equal(await page.evaluate(() => window.tapeplayClips.level), 0);
          // The tapped button looks as the untouched one beside it: no hover stays behind a
          // finger.
          const buttonColour = (label) => page.evaluate((text) => {
            const items = window.tapeplay.lastDrawList.items;
            const d = items.find((i) => i.kind === 'text' && i.text === text);
            const inside = (a, b) => a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] &&
              a[1] + a[3] <= b[1] + b[3];
            const button = items.filter((i) => i.kind === 'round' && inside(d.rect, i.rect)).pop();
            return button.color;
          }, label);
          assert.deepEqual(await buttonColour('Sound: off'), await buttonColour('Resume'));
          await tapText(page, 'Sound: off');
          await waitForText(page, 'Sound: on');
        });
        await tapText(page, 'Resume');
        await page.waitFor(pauseButton);

        await tapText(page, 'Episode 1');
        await waitForText(page, 'Close', 60000);
        await checkTargets(t, page, 'the ad', ['close-ad']);
        await tapText(page, 'Close');

        await waitForLine(page, /on Canvas\/inputText$/, 60000);
        await checkTargets(t, page, 'the typed question', ['inputText/Field']);
        await t.test('the typed question\'s hint speaks of a tap and Go',
                     { skip: noTouchScreen(engine) }, async () => {
          const texts = (await drawnTexts(page)).map((d) => d.text);
          assert.ok(texts.includes('Tap the field, type your answer, then Go'), texts.join('\n'));
          assert.ok(!texts.includes('Press Enter to answer'));
        });
        await typeAnswer(page, 'Yes');
        await waitForLine(page, /on Canvas\/buttons$/, 60000);
        await checkTargets(t, page, 'the question with buttons', ['RightAnswer', 'WrongAnswer']);

        // During a question too, the pause button opens the pause screen, here with Main menu.
        await tapPauseButton(page);
        await waitForText(page, 'Main menu');
        await checkTargets(t, page, 'the pause screen in an episode',
                           ['resume', 'main-menu', 'quit']);
        assert.deepEqual(await page.problems(), []);
      });
    } finally {
      server.close();
    }
  });

  test(`${engine}: the back gesture opens the pause screen and stays in the game, each time`,
       async () => {
    const server = await serve();
    try {
      await withBrowser(engine, 'landscape', async (page) => {
        await page.goto(`${server.url}/?seed=1`);
        await waitForLine(page, /scene 1 menu$/);
        const address = await page.evaluate(() => location.href);
        await tapText(page, 'Episode 1');  // the player's first tap
        await waitForLine(page, /play Tape1Scene1$/, 60000);
        for (let time = 1; time <= 2; time += 1) {
          await page.waitFor(pauseButton, null, { timeout: 30000 });
          await page.back();
          await waitForText(page, 'Resume', 5000);
          assert.equal(await page.evaluate(() => location.href), address);
          assert.ok(await page.evaluate(() => window.tapeplay.lines.length > 0), 'the same page');
          await tapText(page, 'Resume');
        }
        // One entry of the game's own at most, however often it paused.
        assert.ok(await page.evaluate(() => history.length) <= 3);
        assert.deepEqual(await page.problems(), []);
      });
    } finally {
      server.close();
    }
  });

  test(`${engine}: an upright phone holds the game with "Turn your phone" and goes on once turned`,
       { skip: noTouchScreen(engine) }, async () => {
    const server = await serve();
    try {
      await withBrowser(engine, 'portrait', async (page) => {
        await page.goto(`${server.url}/?seed=1`);
        await waitForLine(page, /page upright$/);
        await waitForText(page, 'Turn your phone');
        assert.equal(await page.evaluate(pauseButton), null);
        // The splash's six seconds do not pass while upright.
        await page.sleep(7000);
        let lines = await page.evaluate(() => window.tapeplay.lines);
        assert.ok(!lines.some((l) => l.endsWith('scene 1 menu')), lines.join('\n'));
        await page.resize('landscape');
        await waitForLine(page, /page on its side$/);
        await waitForLine(page, /scene 1 menu$/, 15000);
        assert.ok(!(await drawnTexts(page)).some((d) => d.text === 'Turn your phone'));
        // The installed app asks for landscape too.
        const manifest = await page.evaluate(
          () => fetch('manifest.webmanifest').then((r) => r.json()));
        assert.equal(manifest.orientation, 'landscape');
        lines = await page.evaluate(() => window.tapeplay.lines);
        assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
        assert.deepEqual(await page.problems(), []);
      });
    } finally {
      server.close();
    }
  });
}
