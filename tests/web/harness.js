// What the browser tests share: the site served locally, a phone-sized page in the machine's
// Chromium, the page's lines, and the headless runner's trace for comparison.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./browser');
const { Driver, BrowserLost, openBrowser, engines } = require('./driver');
const chromiumDriver = require('./drivers/chromium');
const { createServer } = require('./serve');

const site = process.env.TAPEPLAY_SITE || path.resolve(__dirname, '../../build-web/site');
const scripts = path.resolve(__dirname, 'scripts');

// The phones the tests emulate.
const phones = {
  portrait: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true,
              isMobile: true },
  landscape: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true,
               isMobile: true },
  // The smallest common landscape phone.
  small: { viewport: { width: 667, height: 375 }, deviceScaleFactor: 2, hasTouch: true,
           isMobile: true },
};

// Serves the site (or a copy of it at root) and the test scripts (under /test-scripts/); refused
// paths answer 404, and late ones (path -> ms) answer nothing until that long after they were
// first asked for; with path -> { ms, from }, the bytes before `from` come at once and the rest
// of the file (whatever range asks for it) waits that long, as a link that stalls halfway
// (firstAsked: path -> when). sent counts the body bytes sent for each path; link (from
// createLink) paces the answers as a phone's network would.
// beforePage: a function the page runs before its own scripts, in every engine alike (WebDriver
// classic has no way to add one).
async function serve({ refuse = [], late = {}, root = site, link = null,
                       beforePage = null } = {}) {
  const inner = createServer(root, { extraRoots: { '/test-scripts/': scripts }, link });
  const sent = new Map();
  const handler = inner.listeners('request')[0];
  inner.removeAllListeners('request');
  const firstAsked = new Map();
  inner.on('request', (req, res) => {
    const urlPath = req.url.split('?')[0];
    if (refuse.some((p) => urlPath === p)) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const write = res.write.bind(res);
    res.write = (chunk, ...rest) => {
      sent.set(urlPath, (sent.get(urlPath) || 0) + chunk.length);
      return write(chunk, ...rest);
    };
    if (Object.prototype.hasOwnProperty.call(late, urlPath)) {
      if (!firstAsked.has(urlPath)) firstAsked.set(urlPath, Date.now());
      if (typeof late[urlPath] === 'object') {
        holdFrom(req, res, late[urlPath].from, firstAsked.get(urlPath) + late[urlPath].ms);
        handler(req, res);
        return;
      }
      const wait = firstAsked.get(urlPath) + late[urlPath] - Date.now();
      if (wait > 0) {
        if (Number.isFinite(wait)) setTimeout(() => handler(req, res), wait);
        return;
      }
    }
    if (beforePage && (urlPath === '/' || urlPath === '/index.html')) {
      const page = fs.readFileSync(path.join(root, 'index.html'), 'utf8')
        .replace('<head>', `<head><script>(${beforePage})();</script>`);
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8',
                           'Cache-Control': 'no-cache' });
      res.end(req.method === 'HEAD' ? undefined : page);
      return;
    }
    handler(req, res);
  });
  const sockets = new Set();
  inner.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => inner.listen(0, '127.0.0.1', resolve));
  // Closing drops the open connections too: afterwards nothing answers at all.
  const close = () => {
    inner.close();
    for (const socket of sockets) socket.destroy();
  };
  return { url: `http://127.0.0.1:${inner.address().port}`, close, sent, firstAsked };
}

// An answer's bytes from the file's offset `from` on are held until `until` (a Date.now() time):
// the writes stop there, as the piped file waits for the answer to drain.
function holdFrom(req, res, from, until) {
  const range = /^bytes=(\d+)-/.exec(req.headers.range || '');
  let at = range ? Number(range[1]) : 0;  // the file's offset of the next byte written
  const write = res.write.bind(res);
  const end = res.end.bind(res);
  const held = [];
  let ending = null;
  let timer = null;
  const release = () => {
    timer = null;
    for (const [chunk, rest] of held.splice(0)) write(chunk, ...rest);
    if (ending) end(...ending);
    else res.emit('drain');
  };
  res.write = (chunk, ...rest) => {
    if (held.length === 0 && (Date.now() >= until || at + chunk.length <= from)) {
      at += chunk.length;
      return write(chunk, ...rest);
    }
    if (held.length === 0 && at < from) {
      write(chunk.subarray(0, from - at));
      chunk = chunk.subarray(from - at);
      at = from;
    }
    at += chunk.length;
    held.push([chunk, rest]);
    if (timer === null) timer = setTimeout(release, Math.max(0, until - Date.now()));
    return false;
  };
  res.end = (...args) => {
    if (held.length === 0) return end(...args);
    ending = args;
    return res;
  };
  res.on('close', () => clearTimeout(timer));
}

// A copy of the site whose first clip (Tape1Scene1) is `seconds` long, with a stereo tone, laid
// out as the build lays out clips; removed by the caller.
function siteWithClip(seconds) {
  const tools = path.resolve(__dirname, '../../tools');
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tapeplay-clip-'));
  fs.cpSync(site, root, { recursive: true });
  const clips = path.join(root, 'source');
  fs.mkdirSync(path.join(clips, 'tape1'), { recursive: true });
  execFileSync('ffmpeg', ['-v', 'error', '-nostdin', '-y',
    '-f', 'lavfi', '-i', `testsrc2=size=320x180:rate=30:duration=${seconds}`,
    '-f', 'lavfi', '-i', `sine=frequency=440:sample_rate=44100:duration=${seconds}`,
    '-ac', '2', '-c:v', 'libx264', '-preset', 'ultrafast', '-g', '30', '-pix_fmt', 'yuv420p',
    '-c:a', 'aac', '-b:a', '96k', '-movflags', '+faststart',
    path.join(clips, 'tape1/Tape1Scene1.mp4')]);
  execFileSync('python3', [path.join(tools, 'web-clips.py'), '--from', clips, '--to',
                           path.join(root, 'clips'), '--record', path.join(root, 'record.json')]);
  fs.rmSync(clips, { recursive: true });
  execFileSync('python3', [path.join(tools, 'web-stamp.py'), '--site', root, '--template',
                           path.resolve(__dirname, '../../platform/web/page/sw.js')]);
  return root;
}

// Landscape unless a test says otherwise: an upright phone holds the game until it turns.
async function openPhone(phone = 'landscape', extraArgs = [], { backForwardCache = false } = {}) {
  const { context, close } = await launch({ device: phones[phone], extraArgs, backForwardCache });
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  return { page, problems, close };
}

// The helpers below take a playwright page or a browser of any engine (driver.js).
const wrapped = new WeakMap();
function asDriver(page) {
  if (page instanceof Driver) return page;
  if (!wrapped.has(page)) {
    wrapped.set(page, new Driver('chromium', null, chromiumDriver.wrap(page)));
  }
  return wrapped.get(page);
}

// Runs fn(browser) in a fresh browser of the engine at the phone's size (see driver.js for each
// engine's floor), closed afterwards; a run lost to the browser itself (BrowserLost: WebKit's web
// process dies about once in fifty sessions), never one that failed a check, runs once more.
async function withBrowser(engine, phone, fn) {
  for (let attempt = 1; ; ++attempt) {
    const browser = await openBrowser(engine, phone);
    try {
      return await fn(browser);
    } catch (error) {
      if (!(error instanceof BrowserLost) || attempt > 1) {
        throw await withPageLines(browser, error);
      }
      console.error(`${engine}: the browser was lost (${error.message}); once more`);
    } finally {
      await browser.close();
    }
  }
}

// Plays a script from tests/web/scripts in the page; resolves with its lines and failure.
async function playScript(page, url, script, seed = 1) {
  const b = asDriver(page);
  await b.goto(`${url}/?script=/test-scripts/${script}&seed=${seed}`);
  await b.waitFor(() => window.tapeplay && window.tapeplay.scriptOver, null,
                  { timeout: 120000, polling: 100 });
  return b.evaluate(() => ({ lines: window.tapeplay.lines, failure: window.tapeplay.failure }));
}

// The headless runner's trace of the same script, with clips read from the site's folder.
function headlessTrace(script, seed = 1) {
  const bin = process.env.TAPEPLAY_BIN || path.resolve(__dirname, '../../build/bin/tapeplay');
  const out = execFileSync(bin, ['--headless', '--seed', String(seed), '--script',
                                 path.join(scripts, script), '--clips', 'clips'],
                           { cwd: site, encoding: 'utf8' });
  return out.split('\n').filter((line) => line !== '');
}

// A trace line without its time (seconds with three decimals, then a space); a line with none
// stays whole.
const untimed = (line) => line.replace(/^\d+\.\d{3} /, '');

// The texts of the frame last drawn, with their rectangles in CSS pixels.
async function drawnTexts(page) {
  return asDriver(page).evaluate(() => {
    const list = window.tapeplay && window.tapeplay.lastDrawList;
    if (!list) return [];
    const k = window.devicePixelRatio || 1;
    return list.items.filter((i) => i.kind === 'text')
      .map((i) => ({ text: i.text, x: i.rect[0] / k, y: i.rect[1] / k, w: i.rect[2] / k,
                     h: i.rect[3] / k }));
  });
}

// Where a finger can press now, each with its rectangle in CSS pixels: the game's own targets
// by the hit areas its front end tests against, and the page's visible buttons.
async function touchTargets(page) {
  return asDriver(page).evaluate(() => {
    const game = JSON.parse(window.Module.ccall('tp_web_targets', 'string', [], []));
    const buttons = [...document.querySelectorAll('#stage button')]
      .filter((b) => !b.hidden && getComputedStyle(b).display !== 'none')
      .map((b) => {
        const r = b.getBoundingClientRect();
        return { name: `#${b.id}`, rect: [r.x, r.y, r.width, r.height] };
      });
    return [...game, ...buttons];
  });
}

// A text as drawn: one line, or the lines a label was broken into (each keeps the spaces it
// broke after, so together they spell the label), with the box around them.
function findText(texts, text) {
  for (let i = 0; i < texts.length; ++i) {
    let joined = '';
    for (let j = i; j < texts.length && joined.length < text.length; ++j) {
      joined += texts[j].text;
      if (joined !== text) continue;
      const lines = texts.slice(i, j + 1);
      const x = Math.min(...lines.map((l) => l.x));
      const y = Math.min(...lines.map((l) => l.y));
      return { text, x, y, w: Math.max(...lines.map((l) => l.x + l.w)) - x,
               h: Math.max(...lines.map((l) => l.y + l.h)) - y };
    }
  }
  return null;
}

// Waits until a text is drawn, then taps the middle of its box with a finger.
async function tapText(page, text, timeout = 30000) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = findText(await drawnTexts(page), text);
    if (found) {
      await asDriver(page).tap(found.x + found.w / 2, found.y + found.h / 2);
      return;
    }
    if (Date.now() > until) throw new Error(`'${text}' was not drawn within ${timeout} ms`);
    await asDriver(page).sleep(50);
  }
}

// Waits for a line of the page's log and trace that matches.
async function waitForLine(page, pattern, timeout = 30000) {
  await asDriver(page).waitFor((source) => window.tapeplay &&
                               window.tapeplay.lines.some((l) => new RegExp(source).test(l)),
                               pattern.source, { timeout, polling: 50 });
}

// Types an answer through the page's real text input element and ends it with Enter (the
// keyboard's Go).
async function typeAnswer(page, text) {
  const b = asDriver(page);
  const field = () => {
    const el = document.getElementById('answer');
    const box = el.getBoundingClientRect();
    return el.hidden || box.width === 0 ? null
      : { x: box.left + box.width / 2, y: box.top + box.height / 2,
          focused: document.activeElement === el };
  };
  // A field that edits has the input element over it; a tap gives it the focus, and the
  // phone its keyboard.
  const shown = await b.evaluate(field);
  if (shown) await b.tap(shown.x, shown.y);
  else await tapText(b, 'Type your answer');
  if (!(await b.waitFor(field, null, { timeout: 30000 })).focused) {
    throw new Error('the answer field does not have the focus, so no soft keyboard would open');
  }
  await b.evaluate(() => {
    const el = document.getElementById('answer');
    el.value = '';
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await b.type(text);
  await b.press('Enter');
}

// Closes the interstitial on the way, once its close button is up.
async function backToMenu(page, times) {
  const until = Date.now() + 60000;
  for (;;) {
    const lines = await asDriver(page).evaluate(() => window.tapeplay.lines);
    const texts = (await drawnTexts(page)).map((t) => t.text);
    const adUp = texts.includes('Sponsored');
    if (!adUp && lines.filter((l) => l.endsWith('scene 1 menu')).length >= times) return;
    if (texts.includes('Close')) await tapText(page, 'Close');
    if (Date.now() > until) throw new Error(`not back at the menu:\n${lines.join('\n')}`);
    await asDriver(page).sleep(100);
  }
}

// From the menu through all three episodes by touch and typing, with wrong and right answers,
// back at the menu after each (the same story as scripts/all-episodes.play).
// With fromEpisode1Started, the first episode has been chosen already.
async function playAllEpisodes(page, { fromEpisode1Started = false } = {}) {
  if (!fromEpisode1Started) await tapText(page, 'Episode 1');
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
}


// A failed check's message gains the page's last lines, which usually say why.
async function withPageLines(page, error) {
  const lines = await asDriver(page).evaluate(() => window.tapeplay.lines).catch(() => []);
  error.message += `\nthe page's last lines:\n${lines.slice(-15).join('\n')}`;
  return error;
}

module.exports = {
    phones,
    serve,
    siteWithClip,
    openPhone,
    openBrowser,
    withBrowser,
    engines,
    asDriver,
    playScript,
    headlessTrace,
    untimed,
    site,
    drawnTexts,
    tapText,
    touchTargets,
    waitForLine,
    typeAnswer,
    backToMenu,
    playAllEpisodes,
    withPageLines
};
