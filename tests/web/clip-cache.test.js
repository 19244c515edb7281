// The service worker's clips: each comes down once, and a clip replaced on the server reaches a
// player who comes back.
'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test, after } = require('node:test');
const { createLink } = require('./serve');
const { serve, siteWithClip, openPhone, tapText, waitForLine, drawnTexts, site,
        withPageLines } = require('./harness');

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

// A site whose first clip is a minute long: three blocks and more, made once for the tests below.
let longSite = null;
function siteWithLongClip() {
  if (longSite === null) longSite = siteWithClip(60);
  return longSite;
}
after(() => {
  if (longSite !== null) fs.rmSync(longSite, { recursive: true, force: true });
});
const block = 1 << 20;

test('a range from inside a block still on its way starts at its own first byte', async () => {
  // As a seek far into a clip asks: the block's download has not reached the range yet.
  const root = siteWithLongClip();
  const file = fs.readFileSync(path.join(root, clip));
  const server = await serve({ root, link: createLink({ mbit: 16 }) });
  const { page, close } = await openPhone('landscape');
  try {
    await controlled(page, `${server.url}/?seed=1`);
    const ranges = [[block + 600000, block + 700000], [block + 900000, 2 * block + 100000]];
    const digests = await page.evaluate(async ({ url, ranges }) => Promise.all(ranges.map(async ([a, b]) => {
      const answer = await fetch(url, { headers: { Range: `bytes=${a}-${b}` } });
      const digest = await crypto.subtle.digest('SHA-256', await answer.arrayBuffer());
      return [...new Uint8Array(digest)].map((x) => x.toString(16).padStart(2, '0')).join('');
    })), { url: clip, ranges });
    ranges.forEach(([a, b], i) => assert.equal(
      digests[i], crypto.createHash('sha256').update(file.subarray(a, b + 1)).digest('hex'),
      `bytes ${a}-${b} are other bytes`));
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});

test('two readers of a playing clip share its next block: one going away leaves the other whole', async () => {
  // A media element often has two requests open on one clip (a seek cancels the first); the
  // block after the one both read is still on its way when the first goes.
  const root = siteWithLongClip();
  const file = fs.readFileSync(path.join(root, clip));
  assert.ok(file.length > 2 * block, `the clip is ${file.length} bytes, under three blocks`);
  const server = await serve({ root, late: { [`/${clip}`]: { ms: 3000, from: block } } });
  const { page, close } = await openPhone('landscape');
  try {
    await controlled(page, `${server.url}/?seed=1`);
    const read = await page.evaluate(async ({ url, block }) => {
      navigator.serviceWorker.controller.postMessage({ type: 'playing', clips: [url] });
      await new Promise((resolve) => setTimeout(resolve, 200));
      const open = async () => (await fetch(url, { headers: { Range: 'bytes=0-' } })).body.getReader();
      const readTo = async (reader, into, want) => {
        while (into.length < want) {
          const { value, done } = await reader.read();
          if (done) break;
          into.chunks.push(value.subarray(0, want - into.length));
          into.length += into.chunks[into.chunks.length - 1].byteLength;
        }
      };
      const first = await open();
      const second = await open();
      const a = { chunks: [], length: 0 };
      const b = { chunks: [], length: 0 };
      await readTo(first, a, block);  // each has moved on to the next block, still held back
      await readTo(second, b, block);
      await first.cancel();
      try {
        await readTo(second, b, 2 * block);
      } catch (error) {
        return { error: String(error), length: b.length };
      }
      const digest = await crypto.subtle.digest('SHA-256', await new Blob(b.chunks).arrayBuffer());
      return { length: b.length,
               digest: [...new Uint8Array(digest)].map((x) => x.toString(16).padStart(2, '0')).join('') };
    }, { url: clip, block });
    assert.equal(read.error, undefined, `the second reader failed after ${read.length} bytes: ${read.error}`);
    assert.equal(read.length, 2 * block);
    assert.equal(read.digest, crypto.createHash('sha256').update(file.subarray(0, 2 * block)).digest('hex'),
                 'the second reader got other bytes');
  } catch (error) {
    throw await withPageLines(page, error);
  } finally {
    await close();
    server.close();
  }
});
