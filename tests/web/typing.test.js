// Typed answers as phones' keyboards send them: text inserted by the input method, Enter (the
// keyboard's Go) with an empty code, and words composed before they are committed. Sent through
// Chromium's own input methods: WebKit's and Firefox's drivers send keys only as a keyboard's,
// each with its key's code, and have no input method.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, engines, openPhone, tapText, waitForLine, withPageLines } = require('./harness');

// Android's keyboards send Go, Done and Send as Enter with no code.
const go = { type: 'keyDown', key: 'Enter', code: '', windowsVirtualKeyCode: 13, text: '\r' };
const goUp = { type: 'keyUp', key: 'Enter', code: '', windowsVirtualKeyCode: 13 };

for (const engine of engines()) {
  const skip = engine !== 'chromium' &&
    'its driver sends a key only with a keyboard key\'s code and composes no text';
  test(`${engine}: Go with an empty code answers; Enter inside a composition does not`, { skip },
       async () => {
    await goInsideAndAfterAComposition();
  });
}

async function goInsideAndAfterAComposition() {
  const server = await serve();
  const { page, problems, close } = await openPhone('landscape');
  try {
    const cdp = await page.context().newCDPSession(page);
    const press = async () => {
      await cdp.send('Input.dispatchKeyEvent', go);
      await cdp.send('Input.dispatchKeyEvent', goUp);
    };
    await page.goto(`${server.url}/?seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    await tapText(page, 'Episode 1');
    await waitForLine(page, /on Canvas\/inputText$/);
    // The field that appears edits at once; a tap on it gives it the focus and the keyboard.
    const field = page.locator('#answer');
    await field.waitFor({ state: 'visible' });
    await field.tap();

    // A word still being composed: its Enter picks the word and nothing answers.
    await cdp.send('Input.imeSetComposition', { text: 'yes', selectionStart: 3, selectionEnd: 3 });
    await press();
    await page.waitForTimeout(1000);
    let lines = await page.evaluate(() => window.tapeplay.lines);
    assert.ok(!lines.some((l) => l.endsWith('play Tape1Scene2')), 'answered inside a composition');
    assert.ok(await field.isVisible(), 'the field stays open while the word is composed');

    // Committed, the word is the field's text and Go answers it.
    await cdp.send('Input.insertText', { text: 'yes' });
    assert.equal(await field.inputValue(), 'yes');
    await press();
    await waitForLine(page, /play Tape1Scene2$/, 10000);
    lines = await page.evaluate(() => window.tapeplay.lines);
    assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
    assert.deepEqual(problems, []);
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
}
