// The web build plays a script on its virtual clock exactly as the headless runner does.
'use strict';

const assert = require('assert/strict');
const { test } = require('node:test');
const { serve, openPhone, playScript, headlessTrace } = require('./harness');

for (const [script, phone, seed] of [['all-episodes.play', 'portrait', 1],
                                     ['episode1-start.play', 'landscape', 7]]) {
  test(`${script} (seed ${seed}) on a ${phone} phone gives the headless trace line for line`, async () => {
    const server = await serve();
    const { page, problems, close } = await openPhone(phone);
    try {
      const run = await playScript(page, server.url, script, seed);
      assert.equal(run.failure, null);
      assert.deepEqual(run.lines, headlessTrace(script, seed));
      assert.deepEqual(problems, []);
    } finally {
      await close();
      server.close();
    }
  });
}

test('a script with a mistake stops before it starts, naming the line', async () => {
  const server = await serve();
  const { page, close } = await openPhone();
  try {
    const run = await playScript(page, server.url, 'mistake.play');
    assert.match(run.failure, /script\.play:2: /);
    assert.ok(!run.lines.some((l) => l.includes('scene 0')), 'nothing played');
  } finally {
    await close();
    server.close();
  }
});
