// One page in a browser of any engine the tests run in, with the same few calls in each:
//   const b = await openBrowser('webkit', 'landscape');
//   await b.goto(url); await b.evaluate(fn, arg); await b.waitFor(fn, arg, { timeout });
//   await b.tap(x, y); await b.type(text); await b.press('Enter');
//   await b.resize('portrait'); await b.back(); await b.screenshot(file); await b.problems();
//   await b.close();
// Coordinates are CSS pixels of the page's viewport. fn is sent to the page as source, so it
// uses only its argument. Errors come from the page's own hook (window.tapeplay.errors), the
// one record every engine has. Each step has a time limit, so a browser that hangs fails the
// step with BrowserLost instead of the whole run.
// The engines: TAPEPLAY_ENGINES (comma-separated) names those to test, chromium by default.
'use strict';

const engineNames = ['chromium', 'webkit', 'firefox'];

// The phones the tests emulate, in CSS pixels. WebKitGTK's window has a floor of 447 CSS px in
// width and a pixel ratio of 1, and its taps arrive as a mouse's: the page there sees a mouse,
// not a touch screen.
const phones = {
  portrait: { width: 390, height: 844, ratio: 3 },
  landscape: { width: 844, height: 390, ratio: 3 },
  small: { width: 667, height: 375, ratio: 2 },  // the smallest common landscape phone
};

// The browser, not the game, failed: it crashed, hung or lost its session.
class BrowserLost extends Error {}

// What the drivers say when the browser or its page went away under them. WebKitWebDriver
// answers a script whose web process died under it with "Could not parse script result".
function lostBrowser(error) {
  const lost = ['NoSuchSessionError', 'NoSuchWindowError', 'SessionNotCreatedError'];
  return lost.includes(error.name) ||
    /crash|session (is )?(deleted|not found)|target closed|browser (has )?(closed|disconnected)|could not parse script result/i
      .test(error.message);
}

function withTimeout(promise, ms, what) {
  let timer;
  const limit = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new BrowserLost(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

class Driver {
  // engine: its name; phone: the size asked for; impl: the engine's own calls.
  constructor(engine, phone, impl) {
    this.engine = engine;
    this.phone = phone;
    this.impl = impl;
    this.native = impl.native;  // the engine driver's own page, for what only it can do
    this.stepTimeout = 60000;
  }

  step(what, run, ms = this.stepTimeout) {
    const answer = withTimeout(Promise.resolve().then(run), ms, `${this.engine}: ${what}`);
    return answer.catch((error) => {
      if (!(error instanceof BrowserLost) && lostBrowser(error)) {
        throw new BrowserLost(`${this.engine}: ${what}: ${error.message}`);
      }
      throw error;
    });
  }

  goto(url) { return this.step(`open ${url}`, () => this.impl.goto(url), 90000); }
  evaluate(fn, arg) { return this.step('evaluate', () => this.impl.evaluate(String(fn), arg)); }
  tap(x, y) { return this.step(`tap at ${x},${y}`, () => this.impl.tap(x, y)); }
  // Types into the element with the focus, key by key.
  type(text) { return this.step(`type '${text}'`, () => this.impl.type(text)); }
  // One key by its name: 'Enter', 'Escape', 'Tab', 'Backspace' or a character.
  press(key) { return this.step(`press ${key}`, () => this.impl.press(key)); }
  // The browser's own back, as a phone's back gesture: not the page's history.back().
  back() { return this.step('back', () => this.impl.back()); }
  screenshot(file) { return this.step(`screenshot ${file}`, () => this.impl.screenshot(file)); }
  // The page's size as a phone turns: a phone's name or { width, height } in CSS pixels.
  resize(phone) {
    const size = typeof phone === 'string' ? phones[phone] : phone;
    return this.step(`resize to ${size.width}x${size.height}`, () => this.impl.resize(size));
  }
  sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

  // Resolves with fn(arg)'s first truthy answer, polled in the page.
  async waitFor(fn, arg, { timeout = 30000, polling = 50 } = {}) {
    const until = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() > until) {
        throw new Error(`${this.engine}: not true within ${timeout} ms: ${fn}`);
      }
      await this.sleep(polling);
    }
  }

  // The page's uncaught errors and unhandled rejections, and any the engine's driver saw.
  async problems() {
    const seen = this.impl.problems || [];
    const own = await this.evaluate(() => (window.tapeplay ? window.tapeplay.errors : []))
      .catch(() => []);
    return [...seen, ...own.filter((e) => !seen.some((s) => e.startsWith(s)))];
  }

  close() { return withTimeout(this.impl.close(), 30000, `${this.engine}: close`).catch(() => {}); }
}

function engines() {
  const asked = (process.env.TAPEPLAY_ENGINES || 'chromium').split(',').map((e) => e.trim())
    .filter((e) => e !== '');
  for (const engine of asked) {
    if (!engineNames.includes(engine)) {
      throw new Error(`TAPEPLAY_ENGINES: unknown engine '${engine}' (${engineNames.join(', ')})`);
    }
  }
  return asked;
}

// A fresh browser of the engine with one page at the phone's size. A browser that fails to come
// up (WebKit's web process crashes at start about once in fifty sessions) gets one more try.
async function openBrowser(engine, phone = 'landscape', options = {}) {
  const size = typeof phone === 'string' ? phones[phone] : phone;
  const start = require(`./drivers/${engine}`).start;
  let impl;
  try {
    impl = await withTimeout(start(size, options), 90000, `${engine}: start`);
  } catch (error) {
    console.error(`${engine}: did not start (${error.message}); trying once more`);
    impl = await withTimeout(start(size, options), 90000, `${engine}: start`);
  }
  return new Driver(engine, size, impl);
}

module.exports = { openBrowser, engines, engineNames, phones, Driver, BrowserLost };
