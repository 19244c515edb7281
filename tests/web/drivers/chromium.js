// Chromium through playwright-core, with the phone's touch and pixel ratio emulated.
'use strict';

const { launch } = require('../browser');

// The engine's calls on a playwright page: wrap() serves a page a test opened itself.
function wrap(page, close) {
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  return {
    native: page,
    problems,
    goto: (url) => page.goto(url),
    evaluate: (source, arg) => page.evaluate(`(${source})(${JSON.stringify(arg)})`),
    tap: (x, y) => page.touchscreen.tap(x, y),
    type: (text) => page.keyboard.type(text),
    press: (key) => page.keyboard.press(key),
    back: () => page.goBack(),
    screenshot: (file) => page.screenshot({ path: file, scale: 'css' }),
    resize: (size) => page.setViewportSize({ width: size.width, height: size.height }),
    close: close || (() => page.close()),
  };
}

async function start(size, { extraArgs = [] } = {}) {
  const { context, close } = await launch({
    device: { viewport: { width: size.width, height: size.height },
              deviceScaleFactor: size.ratio, hasTouch: true, isMobile: true },
    extraArgs,
  });
  const page = context.pages()[0] || (await context.newPage());
  return wrap(page, close);
}

module.exports = { start, wrap };
