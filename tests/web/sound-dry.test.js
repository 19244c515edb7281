// A clip whose streamed sound runs dry while its picture could play on holds the game, as a
// stalled picture does: the picture waits where the sound stops, the loading sign shows, and
// both go on together once the sound's bytes come.
'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const { serve, siteWithClip, engines, withBrowser, tapText, waitForLine,
        drawnTexts } = require('./harness');

const sound = '/clips/tape1/Tape1Scene1.m4a';
const dryAt = 9;       // s of sound that come at once
const holdMs = 16000;  // from the sound's first request to the rest of its bytes

// The file offset of the first sound packet at or past a time.
function offsetAt(file, seconds) {
  const out = execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'a',
                                       '-show_entries', 'packet=pts_time,pos', '-of', 'csv=p=0', file],
                           { encoding: 'utf8' });
  const packet = out.trim().split('\n').map((l) => l.split(',').map(Number))
    .find(([t]) => t >= seconds);
  return packet[1];
}

for (const engine of engines()) {
  test(`${engine}: a clip whose streamed sound runs dry holds the game until it comes, then \
plays on with its sound in step`, async () => {
    const root = siteWithClip(20);
    const from = offsetAt(path.join(root, sound), dryAt);
    const server = await serve({ root, late: { [sound]: { from, ms: holdMs } } });
    try {
      await withBrowser(engine, 'landscape', async (page) => {
        await page.goto(`${server.url}/?seed=1`);
        await waitForLine(page, /scene 1 menu$/);
        // The clip streams through the worker, as it does for a player who has been before.
        await page.waitFor(() => navigator.serviceWorker.controller !== null, null,
                           { timeout: 20000 });
        await page.evaluate(() => {
          window.seen = [];
          setInterval(() => {
            const clips = window.tapeplayClips;
            const el = clips.elements[clips.current];
            if (!el || !/Tape1Scene1/.test(el.currentSrc)) return;
            window.seen.push({ now: Date.now(), at: el.currentTime, drift: clips.soundDrift(),
                               sign: !document.getElementById('loading').hidden });
          }, 50);
        });
        await tapText(page, 'Episode 1');
        for (const until = Date.now() + 60000; ;) {
          if (await page.evaluate(() => window.tapeplay.lines.some((l) => /end Tape1Scene1$/.test(l)))) break;
          if ((await drawnTexts(page)).some((t) => t.text === 'Close')) await tapText(page, 'Close');
          assert.ok(Date.now() < until, 'the clip did not end');
          await page.sleep(200);
        }
        const released = server.firstAsked.get(sound) + holdMs;
        const seen = await page.evaluate(() => window.seen);
        const before = seen.filter((s) => s.now < released - 300);
        const after = seen.filter((s) => s.now > released + 1500);
        // Without the sound, the picture goes no further than the sound does.
        const furthest = Math.max(...before.map((s) => s.at));
        assert.ok(furthest < dryAt + 0.5, `the picture played on to ${furthest} s without its sound`);
        assert.ok(before.some((s) => s.sign && s.at > dryAt - 2), 'no loading sign while it held: ' +
                  JSON.stringify(before.filter((s, i) => i % 10 === 0)));
        assert.ok(!after.some((s) => s.sign), 'the loading sign stays after the sound came');
        // Then heard again, in step with the picture, to the end. WebKit and Firefox keep the
        // stream 60 ms off its picture with no hold at all (WebKit never brings it in past the
        // head), so the check of its step is Chromium's alone.
        if (engine === 'chromium') {
          const heard = after.filter((s) => s.drift !== null);
          assert.ok(heard.length >= 40, `little sound heard after it came (${heard.length} samples)`);
          const worst = Math.max(...heard.map((s) => Math.abs(s.drift)));
          assert.ok(worst <= 0.04,
                    `sound ${(worst * 1000).toFixed(1)} ms off its picture after the hold`);
        } else {
          console.log(`${engine}: the sound's step after the hold is checked in Chromium only`);
        }
        assert.ok(after.some((s) => s.at > dryAt + 3), 'the picture did not go on after the hold');
        const lines = await page.evaluate(() => window.tapeplay.lines);
        assert.deepEqual(lines.filter((l) => / error /.test(l)), []);
      });
    } finally {
      server.close();
      fs.rmSync(root, { recursive: true, force: true });
    }
  });
}
