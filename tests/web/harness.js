// What the browser tests share: the site served locally, a phone-sized page in the machine's
// Chromium, the page's lines, and the headless runner's trace for comparison.
'use strict';

const { execFileSync } = require('child_process');
const path = require('path');
const { launch } = require('./browser');
const { createServer } = require('./serve');

const site = process.env.TAPEPLAY_SITE || path.resolve(__dirname, '../../build-web/site');
const scripts = path.resolve(__dirname, 'scripts');

// The phones the tests emulate.
const phones = {
  portrait: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true,
              isMobile: true },
  landscape: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true,
               isMobile: true },
};

// Serves the site and the test scripts (under /test-scripts/); refused paths answer 404.
async function serve({ refuse = [] } = {}) {
  const inner = createServer(site, { extraRoots: { '/test-scripts/': scripts } });
  const handler = inner.listeners('request')[0];
  inner.removeAllListeners('request');
  inner.on('request', (req, res) => {
    if (refuse.some((p) => req.url.split('?')[0] === p)) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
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
  return { url: `http://127.0.0.1:${inner.address().port}`, close };
}

async function openPhone(phone = 'portrait', extraArgs = []) {
  const { context, close } = await launch({ device: phones[phone], extraArgs });
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  return { page, problems, close };
}

// Plays a script from tests/web/scripts in the page; resolves with its lines and failure.
async function playScript(page, url, script, seed = 1) {
  await page.goto(`${url}/?script=/test-scripts/${script}&seed=${seed}`);
  await page.waitForFunction(() => window.tapeplay && window.tapeplay.scriptOver, null,
                             { timeout: 120000, polling: 100 });
  return page.evaluate(() => ({ lines: window.tapeplay.lines, failure: window.tapeplay.failure }));
}

// The headless runner's trace of the same script, with clips read from the site's folder.
function headlessTrace(script, seed = 1) {
  const bin = process.env.TAPEPLAY_BIN || path.resolve(__dirname, '../../build/bin/tapeplay');
  const out = execFileSync(bin, ['--headless', '--seed', String(seed), '--script',
                                 path.join(scripts, script), '--clips', 'clips'],
                           { cwd: site, encoding: 'utf8' });
  return out.split('\n').filter((line) => line !== '');
}

// The texts of the frame last drawn, with their rectangles in CSS pixels.
async function drawnTexts(page) {
  return page.evaluate(() => {
    const list = window.tapeplay && window.tapeplay.lastDrawList;
    if (!list) return [];
    const k = window.devicePixelRatio || 1;
    return list.items.filter((i) => i.kind === 'text')
      .map((i) => ({ text: i.text, x: i.rect[0] / k, y: i.rect[1] / k, w: i.rect[2] / k,
                     h: i.rect[3] / k }));
  });
}

// Waits until a text is drawn, then taps the middle of its box with a finger.
async function tapText(page, text, timeout = 30000) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = (await drawnTexts(page)).find((t) => t.text === text);
    if (found) {
      await page.touchscreen.tap(found.x + found.w / 2, found.y + found.h / 2);
      return;
    }
    if (Date.now() > until) throw new Error(`'${text}' was not drawn within ${timeout} ms`);
    await page.waitForTimeout(50);
  }
}

// Waits for a line of the page's log and trace that matches.
async function waitForLine(page, pattern, timeout = 30000) {
  await page.waitForFunction((source) => window.tapeplay &&
                             window.tapeplay.lines.some((l) => new RegExp(source).test(l)),
                             pattern.source, { timeout, polling: 50 });
}

module.exports = { phones, serve, openPhone, playScript, headlessTrace, site, drawnTexts, tapText,
                   waitForLine };
