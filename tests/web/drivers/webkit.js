// WebKit: Debian's WebKitGTK MiniBrowser through WebKitWebDriver and selenium-webdriver, in an
// X display of its own, its sound into a PulseAudio null sink. WebKitWebDriver has no BiDi, so
// the page's errors come from its own hook; its taps arrive as a mouse's; its window has a
// floor of 447 CSS px in width and a pixel ratio of 1.
'use strict';

const fs = require('fs');
const net = require('net');
const { spawn } = require('child_process');
const { Builder, Key, Origin } = require('selenium-webdriver');
const { xDisplay, soundServer, need } = require('./services');

const miniBrowser = process.env.TAPEPLAY_MINIBROWSER ||
  ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
   '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser'].find((p) => fs.existsSync(p));

const keys = { Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Backspace: Key.BACK_SPACE,
               Space: ' ', ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
               ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT };

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function start(size) {
  need('WebKitWebDriver', 'webkit2gtk-driver');
  if (!miniBrowser) {
    throw new Error('no MiniBrowser: tools/setup-web installs Debian\'s webkit2gtk-driver');
  }
  const env = { ...process.env, DISPLAY: await xDisplay(), PULSE_SERVER: await soundServer() };
  const port = await freePort();
  const service = spawn('WebKitWebDriver', [`--port=${port}`],
                        { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  service.stderr.on('data', (chunk) => { log = (log + chunk).slice(-4000); });
  const stopService = () => { if (service.exitCode === null) service.kill('SIGTERM'); };
  let driver;
  // setRect sizes the window with its frame: the page gets the rest.
  const resize = async (to) => {
    await driver.manage().window().setRect({ width: to.width, height: to.height });
    const inner = await driver.executeScript('return [innerWidth, innerHeight]');
    const rect = await driver.manage().window().getRect();
    await driver.manage().window().setRect({ width: to.width + rect.width - inner[0],
                                             height: to.height + rect.height - inner[1] });
  };
  try {
    const until = Date.now() + 10000;
    for (;;) {
      const up = await new Promise((resolve) => {
        const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
        socket.on('error', () => resolve(false));
      });
      if (up) break;
      if (service.exitCode !== null || Date.now() > until) {
        throw new Error(`WebKitWebDriver did not start:\n${log}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
    }).build();
    await driver.manage().setTimeouts({ script: 120000, pageLoad: 60000 });
    await resize(size);
  } catch (error) {
    if (driver) await driver.quit().catch(() => {});
    stopService();
    throw error;
  }
  const evaluate = async (source, arg) => {
    const answer = await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve().then(() => (${source})(${JSON.stringify(arg)}))
         .then((value) => done({ value: value === undefined ? null : value }),
               (error) => done({ error: String(error && error.stack || error) }));`);
    if (answer && answer.error !== undefined) throw new Error(`in the page: ${answer.error}`);
    return answer ? answer.value : undefined;
  };
  return {
    native: driver,
    goto: (url) => driver.get(url),
    evaluate,
    tap: (x, y) => driver.actions({ async: true })
      .move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).press().release()
      .perform(),
    type: async (text) => driver.actions({ async: true }).sendKeys(text).perform(),
    press: (key) => driver.actions({ async: true }).sendKeys(keys[key] || key).perform(),
    back: () => driver.navigate().back(),
    resize,
    screenshot: async (file) => {
      fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
    },
    close: async () => {
      await driver.quit().catch(() => {});
      stopService();
    },
  };
}

module.exports = { start };
