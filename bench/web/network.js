// The web benchmark over a phone's network: episode 1 with clips of real length, on a paced
// link, with the service worker on, on a first visit and replayed from the cache. Per network
// profile and clip size: the time from the tap (or the interstitial's close, where one shows)
// to the first clip playing, the bytes sent before it and in the 30 s after the tap, stalls of
// the clip playing and their length, decoded sound held, the page renderer's memory, and the
// rendition the page picked for each clip; and, where the link carries the clips' rate, the
// bytes sent for a whole pass of the episode against the bytes of the files it played and the
// first blocks of those it prepared and did not.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const harness = require('../../tests/web/harness');
const { createLink } = require('../../tests/web/serve');

const { serve, waitForLine, drawnTexts, tapText, typeAnswer, site, phones } = harness;
const { launch } = require('../../tests/web/browser');

const root = path.resolve(__dirname, '../..');

const profiles = {
  '10 Mbit/s': { mbit: 10, rttMs: 40 },
  'slow 4G': { mbit: 1.6, rttMs: 150 },
};

// Clip sizes made at bench time: each of episode 1's clips replaced by one clip of this size.
const sizes = {
  samples: null,
  M: { seconds: 60, width: 1280, height: 720, kbit: 3000 },
  L: { seconds: 180, width: 1920, height: 1080, kbit: 6000 },
};

const episode1 = ['Tape1Scene1', 'Tape1Scene2', 'Tape1Scene2Failed2', 'Tape1Scene3',
                  'Tape1Scene3Falied1', 'Tape1End'];

// A copy of the site whose episode 1 clips are of the given size, kept for later runs.
function siteFor(name) {
  const size = sizes[name];
  if (size === null) return site;
  const dir = path.resolve(site, '..', 'bench-sites', name);
  const stamp = path.join(dir, '.made');
  const siteStamp = fs.statSync(path.join(site, 'sw.js')).mtimeMs;
  if (fs.existsSync(stamp) && Number(fs.readFileSync(stamp, 'utf8')) === siteStamp) return dir;
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(site, dir, { recursive: true });
  const source = path.join(dir, 'source', 'tape1');
  fs.mkdirSync(source, { recursive: true });
  const one = path.join(source, 'one.mp4');
  console.log(`making a ${size.seconds} s ${size.height}p clip at ${size.kbit} kbit/s ...`);
  execFileSync('ffmpeg', ['-v', 'error', '-nostdin', '-y',
    '-f', 'lavfi', '-i', `testsrc2=size=${size.width}x${size.height}:rate=30:duration=${size.seconds}`,
    '-f', 'lavfi', '-i', `sine=frequency=440:sample_rate=48000:duration=${size.seconds}`,
    '-ac', '2', '-c:v', 'libx264', '-preset', 'veryfast', '-b:v', `${size.kbit}k`,
    '-maxrate', `${size.kbit}k`, '-bufsize', `${2 * size.kbit}k`, '-g', '60', '-pix_fmt', 'yuv420p',
    '-c:a', 'aac', '-b:a', '128k', '-movflags', '+faststart', one]);
  // Laid out once (its renditions encoded once), then copied to each clip's name.
  const clips = path.join(dir, 'clips');
  execFileSync('python3', [path.join(root, 'tools/web-clips.py'), '--from', path.dirname(source),
                           '--to', clips, '--record', path.join(dir, '.record.json')]);
  fs.rmSync(path.join(dir, 'source'), { recursive: true });
  const listFile = path.join(clips, 'renditions.json');
  const list = JSON.parse(fs.readFileSync(listFile, 'utf8'));
  const laid = fs.readdirSync(path.join(clips, 'tape1')).filter((f) => f.startsWith('one.'));
  for (const clip of episode1) {
    for (const file of laid) {
      fs.copyFileSync(path.join(clips, 'tape1', file), path.join(clips, 'tape1', clip + file.slice(3)));
    }
    list[`tape1/${clip}.mp4`] = JSON.parse(JSON.stringify(list['tape1/one.mp4'])
      .replaceAll('tape1/one.', `tape1/${clip}.`));
  }
  for (const file of laid) fs.rmSync(path.join(clips, 'tape1', file));
  delete list['tape1/one.mp4'];
  fs.writeFileSync(listFile, `${JSON.stringify(list)}\n`);
  execFileSync('python3', [path.join(root, 'tools/web-stamp.py'), '--site', dir, '--template',
                           path.join(root, 'platform/web/page/sw.js')]);
  fs.writeFileSync(stamp, String(siteStamp));
  return dir;
}

// The resident memory of the page's renderer: the largest Chromium renderer process started
// under this one.
function rendererBytes() {
  const out = execFileSync('ps', ['-eo', 'pid=,ppid=,rss=,args='], { encoding: 'utf8' });
  const procs = out.trim().split('\n').map((line) => {
    const m = /^\s*(\d+)\s+(\d+)\s+(\d+)\s+(.*)$/.exec(line);
    return m ? { pid: Number(m[1]), ppid: Number(m[2]), rss: Number(m[3]) * 1024, args: m[4] } : null;
  }).filter(Boolean);
  const mine = new Set([process.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of procs) {
      if (!mine.has(p.pid) && mine.has(p.ppid)) { mine.add(p.pid); grew = true; }
    }
  }
  return Math.max(0, ...procs.filter((p) => mine.has(p.pid) && /--type=renderer/.test(p.args))
    .map((p) => p.rss));
}

const sentTotal = (server) => [...server.sent.values()].reduce((a, b) => a + b, 0);

// One visit: the menu, a tap on Episode 1, the interstitial closed, 30 s of the episode.
async function visit(page, url, server) {
  await page.goto(`${url}/?seed=1`);
  await waitForLine(page, /scene 1 menu$/, 60000);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.evaluate(() => {
    window.bench = { stalls: [], playingAt: null, soundPeak: 0 };
    const clips = document.getElementById('clips');
    clips.addEventListener('waiting', (e) => {
      if (window.bench.playingAt !== null && e.target === window.tapeplayClips.elements[window.tapeplayClips.current]) {
        window.bench.stalls.push([performance.now(), null]);
      }
    }, true);
    // A clip whose streamed sound ran dry is held paused: a stall too.
    clips.addEventListener('pause', (e) => {
      if (window.bench.playingAt !== null && e.target.tapeplayDry &&
          !window.bench.stalls.some((s) => s[1] === null)) {
        window.bench.stalls.push([performance.now(), null]);
      }
    }, true);
    clips.addEventListener('playing', () => {
      const open = window.bench.stalls.find((s) => s[1] === null);
      if (open) open[1] = performance.now();
    }, true);
    setInterval(() => {
      const sound = Object.values(window.tapeplayClips.sounds).reduce((sum, s) => sum +
        (s.buffer ? s.buffer.length * s.buffer.numberOfChannels * 4 : 0), 0);
      window.bench.soundPeak = Math.max(window.bench.soundPeak, sound);
    }, 250);
  });
  const sentBefore = sentTotal(server);
  await tapText(page, 'Episode 1');
  const tapAt = Date.now();
  let from = tapAt;
  let memoryPeak = 0;
  let playingAt = null;
  let bytesToFirst = null;
  while (Date.now() - tapAt < 30000 || playingAt === null) {
    memoryPeak = Math.max(memoryPeak, rendererBytes());
    const texts = (await drawnTexts(page)).map((t) => t.text);
    if (texts.includes('Close')) {
      await tapText(page, 'Close');
      from = Date.now();
    }
    if (playingAt === null) {
      const playing = await page.evaluate(() => {
        const clips = window.tapeplayClips;
        const el = clips.elements[clips.current];
        const on = !!el && !el.paused && el.currentTime > 0 && /Tape1Scene1/.test(el.src);
        if (on && window.bench.playingAt === null) window.bench.playingAt = performance.now();
        return on;
      });
      if (playing) {
        playingAt = Date.now();
        bytesToFirst = sentTotal(server) - sentBefore;
      }
    }
    if (Date.now() - tapAt > 240000) break;
    await page.waitForTimeout(200);
  }
  const bench = await page.evaluate(() => window.bench);
  // Each clip's rendition, from the trace's line for it (the last, where a scene opened it again).
  const link = await page.evaluate(() => window.tapeplayRenditions.throughput());
  const renditions = {};
  for (const line of await page.evaluate(() => window.tapeplay.lines)) {
    const m = /^rendition tape1\/(\w+)\.mp4: (\d+p)/.exec(line);
    if (m) renditions[m[1]] = m[2];
  }
  const end = await page.evaluate(() => performance.now());
  const stalls = bench.stalls.map(([a, b]) => (b === null ? end : b) - a);
  return {
    tapToPlayingMs: playingAt === null ? null : playingAt - from,
    // Including the interstitial, which holds the clip while it shows.
    fromTapMs: playingAt === null ? null : playingAt - tapAt,
    bytesToFirst,
    bytes30s: sentTotal(server) - sentBefore,
    stalls: stalls.length,
    stallMs: stalls.reduce((a, b) => a + b, 0),
    soundPeak: bench.soundPeak,
    rendererPeak: memoryPeak,
    renditions,
    link,
  };
}

// What a prepared clip that does not play may take: the first blocks of its picture the service
// worker lets it have before it starts (sw.js's HEAD_BLOCKS of BLOCK bytes), and its sound's head.
const preparedBytes = 2 * (1 << 20);

// The picture file of each clip's rendition, as the trace named it: NAME.mp4 for the source.
function picturesOf(lines) {
  const pictures = {};
  for (const line of lines) {
    const m = /^rendition tape1\/(\w+)\.mp4: (\d+p)( \(the source\))?/.exec(line);
    if (m) pictures[m[1]] = m[3] ? `${m[1]}.mp4` : `${m[1]}.${m[2]}.mp4`;
  }
  return pictures;
}

// The bytes a pass of episode 1 should send: every file of the clips it played (the rendition
// each played), and what each clip it prepared and did not play may take.
function episodeBytes(dir, played, pictures = {}) {
  const size = (name) => {
    const file = path.join(dir, 'clips', 'tape1', name);
    return fs.existsSync(file) ? fs.statSync(file).size : 0;
  };
  let total = 0;
  for (const clip of episode1) {
    const picture = pictures[clip] || `${clip}.mp4`;
    total += played.has(clip)
      ? size(picture) + size(`${clip}.m4a`) + size(`${clip}.head.m4a`)
      : Math.min(preparedBytes, size(picture)) + size(`${clip}.head.m4a`);
  }
  return total;
}

// A whole pass of episode 1 on a first visit, by the shortest way (the right answers): the bytes
// the server sent from the tap to the last clip's end, against what the pass should send.
async function wholeEpisode(page, url, server, dir) {
  await page.goto(`${url}/?seed=1`);
  await waitForLine(page, /scene 1 menu$/, 60000);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const sentBefore = sentTotal(server);
  const startedAt = Date.now();
  await tapText(page, 'Episode 1');
  // Each clip may take its length and its stalls: at most 20 min for the pass.
  const limit = 20 * 60000;
  const closeAd = setInterval(() => {
    drawnTexts(page).then((texts) => {
      if (texts.some((t) => t.text === 'Close')) return tapText(page, 'Close', 1000);
      return null;
    }).catch(() => {});
  }, 500);
  try {
    await waitForLine(page, /on Canvas\/inputText$/, limit);
    await typeAnswer(page, 'yes');
    await waitForLine(page, /on Canvas\/buttons$/, limit);
    await tapText(page, 'Step slowly along the rail');
    await waitForLine(page, /on Canvas\/Tape1Scene3Input$/, limit);
    await typeAnswer(page, 'apple');
    await waitForLine(page, /end Tape1End$/, limit);
  } finally {
    clearInterval(closeAd);
  }
  const sent = sentTotal(server) - sentBefore;
  const lines = await page.evaluate(() => window.tapeplay.lines);
  const played = new Set(lines.map((l) => / play (\S+)$/.exec(l)).filter(Boolean).map((m) => m[1])
    .filter((clip) => episode1.includes(clip)));
  return { sent, expected: episodeBytes(dir, played, picturesOf(lines)), played: [...played],
           seconds: (Date.now() - startedAt) / 1000 };
}

// A first visit's first paint (the loading screen, drawn by the HTML) over slow 4G.
async function loadingPaint() {
  const server = await serve({ link: createLink(profiles['slow 4G']) });
  const { context, close } = await launch({ device: phones.landscape });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(`${server.url}/?seed=1`, { waitUntil: 'commit' });
    return await page.evaluate(() => new Promise((resolve) => {
      new PerformanceObserver((list) => {
        const paint = list.getEntries().find((e) => e.name === 'first-contentful-paint');
        if (paint) resolve(paint.startTime);
      }).observe({ type: 'paint', buffered: true });
    }));
  } finally {
    await close();
    server.close();
  }
}

// A whole pass is measured where the link carries the clips' rate with room to spare; over a
// slower one the clips stall all the way, and a pass takes several times their length.
const carries = (size, profile) => size === null || profile.mbit * 1000 >= 1.5 * size.kbit;

async function runNetwork({ only = null, episode = true } = {}) {
  const results = [];
  for (const sizeName of Object.keys(sizes)) {
    if (only && !only.includes(sizeName)) continue;
    const dir = siteFor(sizeName);
    for (const [profileName, profile] of Object.entries(profiles)) {
      const server = await serve({ root: dir, link: createLink(profile) });
      try {
        const result = { size: sizeName, profile: profileName, whole: null,
                         wholeSkipped: !episode ? 'left out' : !carries(sizes[sizeName], profile)
                           ? 'the link does not carry the clips\' rate' : null };
        let browser = await launch({ device: phones.landscape });
        try {
          const page = browser.context.pages()[0] || (await browser.context.newPage());
          result.first = await visit(page, server.url, server);
          result.replay = await visit(page, server.url, server);
        } finally {
          await browser.close();
        }
        // A fresh browser: the pass starts with nothing kept.
        if (result.wholeSkipped === null) {
          browser = await launch({ device: phones.landscape });
          try {
            const page = browser.context.pages()[0] || (await browser.context.newPage());
            result.whole = await wholeEpisode(page, server.url, server, dir);
          } finally {
            await browser.close();
          }
        }
        results.push(result);
      } finally {
        server.close();
      }
    }
  }
  return results;
}

// The renditions picked, the first clip's first: "360p (Tape1Scene1), 360p x3".
function picked(renditions) {
  const first = renditions.Tape1Scene1;
  const counts = {};
  for (const [clip, label] of Object.entries(renditions)) {
    if (clip !== 'Tape1Scene1') counts[label] = (counts[label] || 0) + 1;
  }
  const others = Object.entries(counts).map(([label, n]) => `${label} x${n}`).join(', ');
  return `${first || 'none'} (Tape1Scene1)${others ? `, ${others}` : ''}`;
}

function report(results) {
  const mb = (b) => (b / (1024 * 1024)).toFixed(1);
  const lines = [];
  for (const r of results) {
    for (const [visitName, v] of [['first visit', r.first], ['replay', r.replay]]) {
      lines.push(`${r.size} at ${r.profile}, ${visitName}: tap to the first clip playing ` +
        `${v.tapToPlayingMs === null ? 'none within 240 s' : `${(v.tapToPlayingMs / 1000).toFixed(2)} s`}` +
        ` (goal <= 3 s; ${v.fromTapMs === null ? '-' : (v.fromTapMs / 1000).toFixed(1)} s from the tap, ` +
        `the interstitial included); bytes before it ${mb(v.bytesToFirst || 0)} MB, in the first 30 s ${mb(v.bytes30s)} MB; ` +
        `stalls ${v.stalls} (${(v.stallMs / 1000).toFixed(1)} s); decoded sound ${mb(v.soundPeak)} MB ` +
        `(goal <= 32 MB); renderer peak ${mb(v.rendererPeak)} MB; renditions: ${picked(v.renditions)}; ` +
        `throughput at the end ${(v.link.bps / 1e6).toFixed(2)} Mbit/s (${v.link.from})`);
    }
    const w = r.whole;
    lines.push(`${r.size} at ${r.profile}, a whole pass of the episode: ` + (w === null
      ? `not measured (${r.wholeSkipped})`
      : `${mb(w.sent)} MB sent for ${mb(w.expected)} MB of clips played and prepared ` +
        `(${(w.sent / w.expected).toFixed(2)}x, goal <= 1.1x; ${w.played.length} clips played, ` +
        `${w.seconds.toFixed(0)} s)`));
  }
  return lines;
}

module.exports = { runNetwork, report, loadingPaint, profiles, sizes, siteFor };
