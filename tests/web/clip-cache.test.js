// The service worker's clips: each comes down once, and a clip replaced on the server reaches a
// player who comes back.
'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test } = require('node:test');
const { serve, openPhone, tapText, waitForLine, drawnTexts, site, withPageLines } = require('./harness');

const clip = 'clips/tape1/Tape1Scene1.mp4';
// A clip this short is all head: its sound's first seconds, decoded ahead.
const sound = 'clips/tape1/Tape1Scene1.head.m4a';

// A copy of the built site the test may change, as a new build would.
function siteCopy() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tapeplay-site-'));
  fs.cpSync(site, root, { recursive: true });
  return root;
}

function restamp(root) {
  execFileSync('python3', [path.resolve(__dirname, '../../tools/web-stamp.py'), '--site', root,
                           '--template', path.resolve(__dirname, '../../platform/web/page/sw.js')]);
}

async function controlled(page, url) {
  await page.goto(url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                             { timeout: 10000 });
}

// Through the interstitial (closed once it offers to) to the end of the episode's first clip.
async function playFirstClip(page) {
  await waitForLine(page, /scene 1 menu$/);
  await tapText(page, 'Episode 1');
  const until = Date.now() + 60000;
  while (!(await page.evaluate(() => window.tapeplay.lines.some((l) => l.endsWith(' end Tape1Scene1'))))) {
    if ((await drawnTexts(page)).some((t) => t.text === 'Close')) await tapText(page, 'Close');
    if (Date.now() > until) throw new Error('the first clip did not end');
    await page.waitForTimeout(100);
  }
}

// Polls an asynchronous check in the page until it holds (waitForFunction takes a promise for
// a true value).
async function until(page, check, arg, what, timeout = 15000) {
  const end = Date.now() + timeout;
  while (!(await page.evaluate(check, arg))) {
    if (Date.now() > end) throw new Error(`${what}: not within ${timeout} ms`);
    await page.waitForTimeout(250);
  }
}

async function waitKept(page, clips) {
  await until(page, async (list) => Object.values(await window.tapeplayOffline.kept(list))
    .every((share) => share === 1), clips, `${clips.join(', ')} kept whole`);
}

test('a played clip comes down once and is kept whole; its ranges then come from the cache', async () => {
  const server = await serve();
  const { page, close } = await openPhone('landscape');
  try {
    await controlled(page, `${server.url}/?seed=1`);
    await playFirstClip(page);
    await waitKept(page, [clip, sound]);
    for (const file of [clip, sound]) {
      const size = fs.statSync(path.join(site, file)).size;
      assert.equal(server.sent.get(`/${file}`), size, `${file}: bytes sent for a ${size}-byte file`);
    }
    // Asked again, by range and whole, the worker answers from its blocks alone.
    const before = server.sent.get(`/${clip}`);
    const answers = await page.evaluate(async (url) => {
      const ranged = await fetch(url, { headers: { Range: 'bytes=100-199' } });
      const whole = await fetch(url);
      return { status: ranged.status, range: ranged.headers.get('Content-Range'),
               bytes: [...new Uint8Array(await ranged.arrayBuffer())],
               wholeStatus: whole.status, wholeLength: (await whole.arrayBuffer()).byteLength };
    }, clip);
    const file = fs.readFileSync(path.join(site, clip));
    assert.equal(answers.status, 206);
    assert.equal(answers.range, `bytes 100-199/${file.length}`);
    assert.deepEqual(answers.bytes, [...file.subarray(100, 200)]);
    assert.equal(answers.wholeStatus, 200);
    assert.equal(answers.wholeLength, file.length);
    assert.equal(server.sent.get(`/${clip}`), before, 'nothing more from the network');
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});

test('a clip replaced on the server under the same name reaches a returning player', async () => {
  const root = siteCopy();
  const server = await serve({ root });
  const { page, close } = await openPhone('landscape');
  try {
    await controlled(page, `${server.url}/?seed=1`);
    await playFirstClip(page);
    await waitKept(page, [clip]);

    // A new build of the site with another picture for the clip.
    fs.copyFileSync(path.join(root, 'clips/tape1/Tape1Scene2.mp4'), path.join(root, clip));
    restamp(root);
    const replaced = fs.readFileSync(path.join(root, clip));
    const digest = crypto.createHash('sha256').update(replaced).digest('hex');

    await page.reload();
    await waitForLine(page, /scene 0 splash$/);
    // The returning page finds the new worker, which serves the new clip and not the kept one.
    await until(page, async ({ url, size, expected }) => {
      const answer = await fetch(url, { headers: { Range: 'bytes=0-' } });
      if (answer.headers.get('Content-Range') !== `bytes 0-${size - 1}/${size}`) return false;
      const bytes = await crypto.subtle.digest('SHA-256', await answer.arrayBuffer());
      return [...new Uint8Array(bytes)].map((b) => b.toString(16).padStart(2, '0')).join('') === expected;
    }, { url: clip, size: replaced.length, expected: digest }, 'the new clip served', 20000);
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});
