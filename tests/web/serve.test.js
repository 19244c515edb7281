// The development server: what it serves, what it refuses, and that it answers every request.
'use strict';

const assert = require('assert/strict');
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { test } = require('node:test');
const { createServer } = require('./serve');

function get(port, urlPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.get({ host: '127.0.0.1', port, path: urlPath, headers, timeout: 5000 },
                         (res) => {
      let body = '';
      res.setEncoding('utf8');
      res.on('data', (d) => { body += d; });
      res.on('end', () => resolve({ status: res.statusCode, body }));
    });
    req.on('timeout', () => req.destroy(new Error(`${urlPath}: no answer`)));
    req.on('error', reject);
  });
}

// A site with the cases in it, served on a free port.
async function site() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tapeplay-serve-'));
  const root = path.join(dir, 'site');
  fs.mkdirSync(path.join(root, 'sub', 'index.html'), { recursive: true });  // a folder so named
  fs.writeFileSync(path.join(root, 'index.html'), '<p>game</p>');
  fs.writeFileSync(path.join(root, 'clip.mp4'), '0123456789');
  fs.writeFileSync(path.join(root, 'locked.js'), 'secret');
  fs.chmodSync(path.join(root, 'locked.js'), 0);
  fs.writeFileSync(path.join(dir, 'outside.txt'), 'private');
  fs.symlinkSync(path.join(dir, 'outside.txt'), path.join(root, 'out.txt'));
  fs.symlinkSync('clip.mp4', path.join(root, 'alias.mp4'));
  execFileSync('mkfifo', [path.join(root, 'pipe.play')]);
  const server = createServer(root);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { port: server.address().port, dir,
           close: () => { server.close(); fs.rmSync(dir, { recursive: true, force: true }); } };
}

test('regular files inside the site are served, with ranges; all else answers an error', async () => {
  const s = await site();
  try {
    assert.deepEqual(await get(s.port, '/'), { status: 200, body: '<p>game</p>' });
    assert.deepEqual(await get(s.port, '/clip.mp4', { Range: 'bytes=2-4' }),
                     { status: 206, body: '234' });
    assert.equal((await get(s.port, '/clip.mp4', { Range: 'bytes=20-' })).status, 416);
    assert.deepEqual(await get(s.port, '/alias.mp4'), { status: 200, body: '0123456789' });
    for (const refused of ['/out.txt', '/../outside.txt', '/%2e%2e/outside.txt', '/sub/',
                           '/sub/index.html', '/missing.js', '/%zz']) {
      const r = await get(s.port, refused);
      assert.equal(r.status, 404, refused);
      assert.ok(!r.body.includes('private'), refused);
    }
    // Root reads any file; anyone else is refused it. Either way the server goes on.
    const locked = await get(s.port, '/locked.js');
    assert.equal(locked.status, process.getuid() === 0 ? 200 : 403);
    assert.equal((await get(s.port, '/clip.mp4')).status, 200);
  } finally {
    s.close();
  }
});

test('requests for a pipe never stall the ones after them', async () => {
  const s = await site();
  try {
    // More than the four threads file reads share.
    const pipes = await Promise.all([...Array(8)].map(() => get(s.port, '/pipe.play')));
    assert.deepEqual(pipes.map((r) => r.status), Array(8).fill(404));
    assert.deepEqual(await get(s.port, '/clip.mp4'), { status: 200, body: '0123456789' });
  } finally {
    s.close();
  }
});

// Runs serve.js as players do; resolves with its exit code and output once it exits or has
// printed its first line.
function run(args) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [path.join(__dirname, 'serve.js'), ...args]);
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) child.kill();
    });
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (code) => resolve({ code, out, err }));
  });
}

test('a bad or taken port is one line, and the default serves this machine only', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tapeplay-serve-'));
  const taken = net.createServer();
  await new Promise((resolve) => taken.listen(0, '127.0.0.1', resolve));
  try {
    const port = String(taken.address().port);
    for (const [args, code, message] of [
      [['--port', 'abc'], 2, /--port abc: not a port/],
      [['--port', '70000'], 2, /--port 70000: not a port/],
      [['--port', port], 1, new RegExp(`cannot serve on 127\\.0\\.0\\.1:${port}: the port is taken`)],
      [['--host', '203.0.113.7', '--port', '0'], 1, /cannot serve on 203\.0\.113\.7:0: /],
    ]) {
      const r = await run([dir, ...args]);
      assert.equal(r.code, code, r.err);
      assert.equal(r.err.split('\n').filter((l) => l !== '').length, 1, r.err);
      assert.match(r.err, /^tapeplay: /);
      assert.match(r.err, message);
    }
    const r = await run([dir, '--port', '0']);
    assert.match(r.out, /^tapeplay: serving .* on http:\/\/127\.0\.0\.1:\d+\//);
    const open = await run([dir, '--host', '0.0.0.0', '--port', '0']);
    assert.match(open.out, /on http:\/\/0\.0\.0\.0:\d+\//);
  } finally {
    taken.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
