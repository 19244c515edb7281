// A player on a phone: from the splash through the menu and all three episodes by touch, with
// wrong, right and typed answers (typed into the page's real text input element), back to the
// menu after each; the scenes and clips play in the order the headless runner plays them.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, openPhone, headlessTrace, tapText, waitForLine, drawnTexts } = require('./harness');

const story = (lines) => lines.map((l) => l.replace(/^[\d.]+ /, ''))
  .filter((l) => /^(play|scene) /.test(l));

async function typeAnswer(page, text) {
  const field = page.locator('#answer');
  // A field that edits has the input element over it; a tap gives it the focus, and the
  // phone its keyboard.
  if (await field.isVisible()) await field.tap();
  else await tapText(page, 'Type your answer');
  await field.waitFor({ state: 'visible' });
  assert.equal(await field.evaluate((el) => document.activeElement === el), true,
               'the field has the focus, so the soft keyboard opens');
  await field.fill('');
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// Closes the interstitial on the way, once its close button is up.
async function backToMenu(page, times) {
  const until = Date.now() + 60000;
  for (;;) {
    const lines = await page.evaluate(() => window.tapeplay.lines);
    const texts = (await drawnTexts(page)).map((t) => t.text);
    const adUp = texts.includes('Sponsored');
    if (!adUp && lines.filter((l) => l.endsWith('scene 1 menu')).length >= times) return;
    if (texts.includes('Close')) await tapText(page, 'Close');
    if (Date.now() > until) throw new Error(`not back at the menu:\n${lines.join('\n')}`);
    await page.waitForTimeout(100);
  }
}

for (const phone of ['portrait', 'landscape']) {
  test(`a ${phone} phone plays all three episodes by touch and typing`, async () => {
    const server = await serve();
    const { page, problems, close } = await openPhone(phone);
    try {
      await page.goto(`${server.url}/?seed=1`);
      await waitForLine(page, /scene 1 menu$/);

      await tapText(page, 'Episode 1');
      await waitForLine(page, /on Canvas\/inputText$/);
      await typeAnswer(page, 'maybe');
      await typeAnswer(page, 'Yes');
      await tapText(page, 'Run across the middle');
      await waitForLine(page, /end Tape1Scene2Failed2$/);
      await tapText(page, 'Step slowly along the rail');
      await waitForLine(page, /on Canvas\/Tape1Scene3Input$/);
      await typeAnswer(page, 'pearl');
      await waitForLine(page, /end Tape1Scene3Falied1$/);
      await typeAnswer(page, 'Apple');
      await backToMenu(page, 2);

      await tapText(page, 'Episode 2');
      await tapText(page, 'Turn and run');
      await waitForLine(page, /end Tape2Scene1Failed1$/);
      await tapText(page, 'Stay calm and kneel down');
      await waitForLine(page, /on Canvas\/Tape2Scene2Input$/);
      await typeAnswer(page, 'fish');
      await waitForLine(page, /end Tape2Scene2Faile2$/);
      await typeAnswer(page, 'MEAT');
      await backToMenu(page, 3);

      await tapText(page, 'Episode 3');
      await tapText(page, 'Wait for morning');
      await waitForLine(page, /end Tape3Scene1Failure$/);
      await tapText(page, 'Climb up and relight the lamp');
      await tapText(page, 'The foot of the cliffs');
      await waitForLine(page, /end Tape3Scene2Failure$/);
      await tapText(page, 'The sandy harbour');
      await backToMenu(page, 4);

      const lines = await page.evaluate(() => window.tapeplay.lines);
      assert.deepEqual(story(lines), story(headlessTrace('all-episodes.play')));
      assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
      // Each clip ended because its element played it to its end.
      const ended = await page.evaluate(() => window.tapeplay.endedClips);
      const endedNames = ended.map((url) => url.replace(/^.*\//, '').replace(/\.mp4$/, ''));
      const ends = lines.map((l) => / end (\w+)$/.exec(l)).filter(Boolean).map((m) => m[1]);
      assert.deepEqual(endedNames, ends);
      assert.deepEqual(problems, []);
    } catch (error) {
      const lines = await page.evaluate(() => window.tapeplay.lines).catch(() => []);
      error.message += `\nthe page's last lines:\n${lines.slice(-15).join('\n')}`;
      throw error;
    } finally {
      await close();
      server.close();
    }
  });
}
