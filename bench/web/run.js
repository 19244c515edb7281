// The web build's benchmark, one run in headless Chromium on a phone-sized page:
//   download size of the game without clips (gzip), page load to the splash's first painted
//   frame, answer to the new clip's first displayed frame, the longest gap between displayed
//   frames across a switch, main-thread time per engine frame, and memory with an episode's
//   clips prepared; then episode 1 over phone networks with clips of real length (network.js).
//   Each figure is printed with its goal.
//   node bench/web/run.js [--json FILE] [--sizes samples,M,L] [--no-network] [--no-episode]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const harness = require('../../tests/web/harness');
const network = require('./network');

const { serve, openPhone, waitForLine, tapText, playAllEpisodes, site } = harness;

const percentile = (values, p) => {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};

// The game's download: the site without its clips and without the example stories' packages
// (NAME.js and NAME.data beside the game's own), which only their own address fetches.
function downloadSize() {
  let total = 0;
  const files = [];
  const stories = new Set(fs.readdirSync(site).filter((f) => f.endsWith('.data'))
    .map((f) => f.slice(0, -'.data'.length)).filter((name) => name !== 'tapeplay')
    .flatMap((name) => [`${name}.js`, `${name}.data`]));
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        if (entry.name !== 'clips') walk(full);
      } else if (!(dir === site && stories.has(entry.name))) {
        const gz = zlib.gzipSync(fs.readFileSync(full), { level: 9 }).length;
        files.push({ file: path.relative(site, full), gzip: gz });
        total += gz;
      }
    }
  };
  walk(site);
  files.sort((a, b) => b.gzip - a.gzip);
  return { total, files };
}

async function loadToFirstPaint(url) {
  const { page, close } = await openPhone('landscape');
  try {
    await page.goto(`${url}/?seed=1&sw=0`);
    await page.waitForFunction(() => window.tapeplay && window.tapeplay.firstDrawAt !== null);
    // The first drawn frame is painted by the next animation frame.
    return await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
      resolve(performance.now());
    })));
  } finally {
    await close();
  }
}

async function play(url) {
  const { page, close } = await openPhone('landscape');
  try {
    await page.goto(`${url}/?seed=1&sw=0`);
    await waitForLine(page, /scene 1 menu$/);
    // Memory with the first episode's clips prepared.
    await tapText(page, 'Episode 1');
    await waitForLine(page, /scene 2 episode1$/, 30000);
    await page.waitForFunction(() => [...document.querySelectorAll('#clips video')]
      .every((v) => v.readyState >= 2) && Object.keys(window.tapeplayClips.elements)
      .every((id) => id in window.tapeplayClips.sounds), null, { timeout: 30000 });
    const memory = await page.evaluate(() => ({
      jsHeap: performance.memory ? performance.memory.usedJSHeapSize : NaN,
      wasm: window.Module.HEAP8.buffer.byteLength,
      clipElements: document.querySelectorAll('#clips video').length,
      // Decoded sound lives outside the JavaScript heap: 32-bit samples per channel.
      sound: Object.values(window.tapeplayClips.sounds).reduce((sum, s) => sum +
        (s.buffer ? s.buffer.length * s.buffer.numberOfChannels * 4 : 0), 0),
    }));
    await playAllEpisodes(page, { fromEpisode1Started: true });
    const metrics = await page.evaluate(() => ({
      frameTimes: window.tapeplay.frameTimes,
      starts: window.tapeplay.clipStarts.map(({ element, ...start }) => start),
    }));
    return { memory, ...metrics };
  } finally {
    await close();
  }
}

(async () => {
  const jsonAt = process.argv.indexOf('--json');
  const server = await serve();
  try {
    const size = downloadSize();
    // A fresh browser each time; the median of three.
    const loads = [];
    for (let i = 0; i < 3; ++i) loads.push(await loadToFirstPaint(server.url));
    const loadMs = percentile(loads, 50);
    const run = await play(server.url);

    // A clip's first frame is on screen in the frame that brings its element up: the start's
    // next animation frame, on the clock requestVideoFrameCallback reports display times in.
    // An answer: a clip started within a frame of a tap or key; measured from the engine frame
    // that takes it, and (second figure) from the input event itself.
    const shown = run.starts.filter((s) => s.shownAt !== null);
    const answers = shown.filter((s) => s.input !== null && s.at - s.input < 50);
    const answerTaken = answers.map((s) => s.shownAt - s.at);
    const answerInput = answers.map((s) => s.shownAt - s.input);
    // The frames presented by the new clip's playback after its first, from
    // requestVideoFrameCallback.
    const answerPlayback = answers.filter((s) => s.firstFrame !== null).map((s) => s.firstFrame - s.at);
    // Across a switch: from the last frame the old clip showed (where it was playing or had just
    // ended) to the new clip's first frame, and from that to the next one its playback presents.
    // A clip the game holds paused as it starts or within its first half second (the
    // interstitial at an episode's start) is held by the ad, not by the switch.
    const switches = shown.filter((s) => s.firstFrame !== null &&
                                         (s.pausedAt === null || s.pausedAt - s.at > 500));
    const gaps = switches.map((s) => Math.max(
      s.before !== null ? s.shownAt - s.before : 0, s.firstFrame - s.shownAt));
    const frameSteps = run.starts.flatMap((s) => s.frames.slice(1).map((t, i) => t - s.frames[i]));
    const clipFrame = percentile(frameSteps, 50);
    const frameP99 = percentile(run.frameTimes, 99);
    const within = (values, limit) => values.filter((v) => v <= limit + 0.5).length;

    const mb = (b) => (b / (1024 * 1024)).toFixed(2);
    const lines = [
      `download (gzip, no clips): ${mb(size.total)} MB  goal <= 0.4 MB  ` +
        size.files.slice(0, 4).map((f) => `${f.file} ${(f.gzip / 1024).toFixed(0)} KB`).join(', '),
      `load to the splash's first painted frame: median ${loadMs.toFixed(0)} ms of ` +
        `${loads.map((l) => l.toFixed(0)).join(', ')}  goal <= 500 ms`,
      `answer to the new clip's first displayed frame: p50 ${percentile(answerTaken, 50).toFixed(1)} ms, ` +
        `p99 ${percentile(answerTaken, 99).toFixed(1)} ms over ${answerTaken.length} answers  ` +
        `goal p99 <= 16.7 ms`,
      `  from the input event: p50 ${percentile(answerInput, 50).toFixed(1)} ms, ` +
        `p99 ${percentile(answerInput, 99).toFixed(1)} ms; to the next frame its playback ` +
        `presents: p50 ${percentile(answerPlayback, 50).toFixed(1)} ms, ` +
        `p99 ${percentile(answerPlayback, 99).toFixed(1)} ms`,
      `longest interval across a switch: ${Math.max(...gaps).toFixed(1)} ms, p50 ` +
        `${percentile(gaps, 50).toFixed(1)} ms, ${within(gaps, clipFrame)} of ${gaps.length} switches ` +
        `within the clips' own frame interval ${clipFrame.toFixed(1)} ms (${shown.length - gaps.length} ` +
        `held by an ad left out)  goal <= the clip's interval`,
      `main thread per engine frame: p50 ${percentile(run.frameTimes, 50).toFixed(2)} ms, ` +
        `p99 ${frameP99.toFixed(2)} ms over ${run.frameTimes.length} frames  goal p99 <= 2 ms`,
      `memory with an episode's clips prepared: JavaScript heap ${mb(run.memory.jsHeap)} MB, ` +
        `WebAssembly ${mb(run.memory.wasm)} MB, ${run.memory.clipElements} clip elements, ` +
        `decoded sound ${mb(run.memory.sound)} MB`,
    ];
    for (const line of lines) console.log(line);
    let networkResults = [];
    if (!process.argv.includes('--no-network')) {
      const sizesAt = process.argv.indexOf('--sizes');
      const only = sizesAt > 0 ? process.argv[sizesAt + 1].split(',') : null;
      const paint = await network.loadingPaint();
      console.log(`first visit at slow 4G: the loading screen painted at ${paint.toFixed(0)} ms  goal <= 1500 ms`);
      networkResults = await network.runNetwork({ only,
                                                  episode: !process.argv.includes('--no-episode') });
      for (const line of network.report(networkResults)) console.log(line);
    }
    if (jsonAt > 0) {
      fs.writeFileSync(process.argv[jsonAt + 1], JSON.stringify({ size, loads, answerTaken,
        answerInput, answerPlayback, gaps,
        clipFrame, frameTimesP50: percentile(run.frameTimes, 50), frameTimesP99: frameP99,
        memory: run.memory, network: networkResults }, null, 2));
    }
  } finally {
    server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
