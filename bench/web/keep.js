// "Keep for offline" over a phone's link: episode 1 with clips of 60 s at 720p (made at bench
// time, as network.js makes them) kept from the menu at 10 Mbit/s. Reports how long keeping the
// episode takes and the bytes sent for it against the bytes kept, and how long its first clip
// takes from the tap to playing, and its stalls, with the keeping going on and without it:
// keeping gives the link up to what plays.
//   node bench/web/keep.js [--size M|L] [--mbit N]
'use strict';

const fs = require('fs');
const path = require('path');
const { serve, waitForLine, drawnTexts, tapText, site } = require('../../tests/web/harness');
const { launch } = require('../../tests/web/browser');
const { createLink } = require('../../tests/web/serve');
const { siteFor } = require('./network');

const arg = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const sizeName = arg('--size', 'M');
const mbit = Number(arg('--mbit', '10'));

const landscape = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true,
                    isMobile: true };

async function menu(root) {
  const server = await serve({ root, link: createLink({ mbit, rttMs: 40 }) });
  const { context, close } = await launch({ device: landscape });
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(`${server.url}/?seed=1`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await waitForLine(page, /scene 1 menu$/, 60000);
  await page.waitForSelector('#keep-panel .keep', { state: 'visible', timeout: 30000 });
  const done = async () => {
    await close();
    server.close();
  };
  return { page, server, done };
}

const keepText = (page, name) => page.locator('#keep-panel .keep', { hasText: `${name}:` }).textContent();

// From the tap on Episode 1 (or the interstitial's close) to its first clip playing, and the
// stalls of that clip in the 20 s after.
async function episode1Start(page) {
  await page.evaluate(() => {
    window.benchStalls = [];
    document.getElementById('clips').addEventListener('waiting', (e) => {
      const clips = window.tapeplayClips;
      if (e.target === clips.elements[clips.current] && e.target.currentTime > 0) {
        window.benchStalls.push(performance.now());
      }
    }, true);
  });
  await tapText(page, 'Episode 1');
  let from = Date.now();
  for (;;) {
    if ((await drawnTexts(page)).some((t) => t.text === 'Close')) {
      await tapText(page, 'Close');
      from = Date.now();
    }
    const playing = await page.evaluate(() => {
      const clips = window.tapeplayClips;
      const el = clips.elements[clips.current];
      return !!el && !el.paused && el.currentTime > 0 && /Tape1Scene1/.test(el.src);
    });
    if (playing) break;
    if (Date.now() - from > 120000) return { startMs: null, stalls: null };
    await page.waitForTimeout(50);
  }
  const startMs = Date.now() - from;
  await page.waitForTimeout(20000);
  return { startMs, stalls: await page.evaluate(() => window.benchStalls.length) };
}

const sent = (server) => [...server.sent.values()].reduce((a, b) => a + b, 0);

async function main() {
  const root = siteFor(sizeName);
  const episode1 = fs.readdirSync(path.join(root, 'clips', 'tape1'))
    .filter((f) => /\.(mp4|m4a)$/.test(f))
    .reduce((sum, f) => sum + fs.statSync(path.join(root, 'clips', 'tape1', f)).size, 0);

  const alone = await menu(root);
  const quiet = await episode1Start(alone.page);
  await alone.done();

  // Keeping the same episode: the blocks of the clips that do not play yet wait for an idle link.
  const busy = await menu(root);
  await busy.page.locator('#keep-panel .keep', { hasText: 'Episode 1:' }).tap();
  await busy.page.waitForTimeout(3000);
  const whileKeeping = await episode1Start(busy.page);
  await busy.done();

  const whole = await menu(root);
  const before = sent(whole.server);
  const startedAt = Date.now();
  await whole.page.locator('#keep-panel .keep', { hasText: 'Episode 1:' }).tap();
  let text = '';
  while (!/Kept/.test(text = await keepText(whole.page, 'Episode 1')) && Date.now() - startedAt < 600000) {
    await whole.page.waitForTimeout(250);
  }
  const keptMs = /Kept/.test(text) ? Date.now() - startedAt : null;
  const keptBytes = sent(whole.server) - before;
  await whole.done();

  const mb = (b) => (b / 1e6).toFixed(1);
  console.log(`keep for offline, episode 1 at ${sizeName} (${mb(episode1)} MB of files), ${mbit} Mbit/s:`);
  console.log(`  kept in ${keptMs === null ? 'more than 600' : (keptMs / 1000).toFixed(1)} s; ` +
              `${mb(keptBytes)} MB sent (${(keptBytes / episode1).toFixed(2)}x the files)`);
  const line = (r) => `${r.startMs} ms, ${r.stalls} stalls in the 20 s after`;
  console.log(`  episode 1, tap to its first clip playing: ${line(quiet)}; while keeping it: ${line(whileKeeping)}`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
