// Starts the machine's own Chromium for the browser tests: found on PATH, or named by
// TAPEPLAY_CHROMIUM; nothing is downloaded.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

function findChromium() {
  if (process.env.TAPEPLAY_CHROMIUM) return process.env.TAPEPLAY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium on PATH; install Debian\'s chromium or set TAPEPLAY_CHROMIUM');
}

// A fresh profile each time. device: the page's emulation (viewport, deviceScaleFactor,
// hasTouch, isMobile); extraArgs: more Chromium flags for one test; backForwardCache: keep the
// browser's back-forward cache, which the driver turns off by default.
async function launch({ device = {}, extraArgs = [], backForwardCache = false } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tapeplay-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ...extraArgs,
  ];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    ignoreDefaultArgs: backForwardCache ? ['--disable-back-forward-cache'] : [],
    ...device,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

module.exports = { launch, findChromium };
