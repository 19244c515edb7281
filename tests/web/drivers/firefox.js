// Firefox ESR (Debian's firefox-esr) through puppeteer-core over WebDriver BiDi, headless, with
// a touch screen, its sound into a PulseAudio null sink.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { soundServer, need } = require('./services');

async function start(size) {
  need('firefox-esr', 'firefox-esr');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tapeplay-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.TAPEPLAY_FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: profile,
    env: { ...process.env, PULSE_SERVER: await soundServer() },
    // A phone's touch screen, as Chromium's emulation gives it: a coarse pointer without hover,
    // and touch events.
    extraPrefsFirefox: {
      'ui.primaryPointerCapabilities': 1,
      'ui.allPointerCapabilities': 1,
      'dom.w3c_touch_events.enabled': 1,
    },
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  const resize = (to) => page.setViewport({ width: to.width, height: to.height,
                                            deviceScaleFactor: size.ratio, hasTouch: true,
                                            isMobile: true });
  await resize(size);
  return {
    native: page,
    goto: (url) => page.goto(url),
    evaluate: (source, arg) => page.evaluate(`(${source})(${JSON.stringify(arg)})`),
    tap: (x, y) => page.touchscreen.tap(x, y),
    type: (text) => page.keyboard.type(text),
    press: (key) => page.keyboard.press(key),
    back: () => page.goBack(),
    screenshot: (file) => page.screenshot({ path: file }),
    resize,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

module.exports = { start };
