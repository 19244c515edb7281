// A long clip's sound streams and stays on its picture: its head decoded ahead, the rest from
// the stream, through the head's end, a jump far into the clip and a rewind to its start.
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const { test } = require('node:test');
const { serve, siteWithClip, openPhone, tapText, waitForLine, drawnTexts,
        withPageLines } = require('./harness');

test('the sound of a 3-minute clip stays within 40 ms of its picture', async () => {
  const root = siteWithClip(180);
  const server = await serve({ root });
  const { page, close } = await openPhone('landscape');
  try {
    await page.goto(`${server.url}/?seed=1`);
    await waitForLine(page, /scene 1 menu$/);
    // The clips stream through the worker: elements opened before it takes over fetch on their
    // own, and paused ones hold the host's connections.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: 20000 });
    await tapText(page, 'Episode 1');
    await waitForLine(page, /play Tape1Scene1$/);
    // Past the interstitial, closed once it offers to.
    const playingAt = async (seconds) => {
      const until = Date.now() + 60000;
      for (;;) {
        const at = await page.evaluate(() => {
          const el = window.tapeplayClips.elements[window.tapeplayClips.current];
          return el && !el.paused ? el.currentTime : -1;
        });
        if (at >= seconds) return;
        if ((await drawnTexts(page)).some((t) => t.text === 'Close')) await tapText(page, 'Close');
        if (Date.now() > until) throw new Error(`the clip did not reach ${seconds} s`);
        await page.waitForTimeout(100);
      }
    };
    // What is heard against the picture, sampled in the page every 50 ms.
    await page.evaluate(() => {
      window.drifts = [];
      setInterval(() => {
        const clips = window.tapeplayClips;
        const el = clips.elements[clips.current];
        const drift = clips.soundDrift();
        if (el && drift !== null) window.drifts.push([el.currentTime, drift]);
      }, 50);
    });
    const heardBetween = (from, to) => page.evaluate(([a, b]) =>
      window.drifts.filter(([at]) => at >= a && at < b), [from, to]);

    await playingAt(7);  // through the head's end at 4 s
    const seek = (to) => page.evaluate((t) => {
      window.tapeplayClips.elements[window.tapeplayClips.current].currentTime = t;
    }, to);
    await seek(150);
    await playingAt(156);
    await seek(0);  // as the game rewinds a clip
    await playingAt(6);

    const drifts = await page.evaluate(() => window.drifts);
    const worst = Math.max(...drifts.map(([, d]) => Math.abs(d)));
    assert.ok(worst <= 0.04, `sound ${(worst * 1000).toFixed(1)} ms off its picture at worst: ` +
      JSON.stringify(drifts.filter(([, d]) => Math.abs(d) > 0.04).slice(0, 10)));
    // Heard in each stretch: from the head, from the stream after it, far in, and after the rewind.
    for (const [from, to] of [[0.5, 3.5], [4.5, 6.5], [151, 155]]) {
      assert.ok((await heardBetween(from, to)).length >= 20, `little sound heard between ${from} and ${to} s`);
    }
    // The sound held decoded is the heads alone: under 4.1 s of the long clip.
    const held = await page.evaluate(() => Math.max(...Object.values(window.tapeplayClips.sounds)
      .map((s) => (s.buffer ? s.buffer.duration : 0))));
    assert.ok(held <= 4.1, `${held} s of sound decoded for one clip`);
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});
