// A static file server for the web build's site, with the byte ranges video elements ask for,
// and optionally the pace of a phone's link: its bandwidth shared by every answer, and a wait of
// one round trip before each.
//   node serve.js SITE_DIR [--host ADDRESS] [--port PORT] [--mbit 1.6 --rtt 150]
// It listens on this machine only (127.0.0.1) unless --host says otherwise: --host 0.0.0.0
// serves every device on the network, a phone on the same Wi-Fi say.
// It serves regular files inside the site and nothing else: no path out of it, through `..` or
// a symbolic link, and no folder, device or pipe. Every request gets an answer, an error one
// a status, and the server goes on.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { Transform } = require('stream');

// One link's bandwidth, shared by all the answers sent over it, in the order their pieces come.
function createLink({ mbit, rttMs = 0 }) {
  const bytesPerMs = (mbit * 1e6) / 8 / 1000;
  let busyUntil = 0;
  return {
    rttMs,
    mbit,
    // A stream that lets its bytes through at the link's pace.
    pace() {
      return new Transform({
        transform(chunk, encoding, done) {
          const piece = 16 * 1024;
          const send = (offset) => {
            if (offset >= chunk.length) { done(); return; }
            const part = chunk.subarray(offset, offset + piece);
            const now = Date.now();
            busyUntil = Math.max(now, busyUntil) + part.length / bytesPerMs;
            setTimeout(() => {
              this.push(part);
              send(offset + piece);
            }, Math.max(0, busyUntil - now));
          };
          send(0);
        },
      });
    },
  };
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.mp4': 'video/mp4',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.play': 'text/plain; charset=utf-8',
};

// The request's path inside root, or null for anything that would leave it by its spelling.
function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file;
}

function inside(root, file) {
  return file === root || file.startsWith(root + path.sep);
}

function answer(res, status, text, headers = {}) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers }).end(`${text}\n`);
}

// The regular file a request names, opened, with its size; null when there is none to serve.
// The path is resolved through its links first and must still lie inside the site; the file is
// opened without waiting (a pipe would hold a reader until a writer came) and checked once open.
async function openFile(realRoot, file, folderIndex = true) {
  let real;
  try {
    real = await fs.promises.realpath(file);
  } catch {
    return null;
  }
  if (!inside(realRoot, real)) return null;
  let stat = await fs.promises.stat(real);
  if (stat.isDirectory()) {
    return folderIndex ? openFile(realRoot, path.join(real, 'index.html'), false) : null;
  }
  if (!stat.isFile()) return null;
  const handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  stat = await handle.stat();
  if (!stat.isFile()) {
    await handle.close();
    return null;
  }
  return { handle, size: stat.size, name: real };
}

function createServer(root, { extraRoots = {}, link = null } = {}) {
  const roots = [];
  for (const [prefix, dir] of Object.entries(extraRoots)) {
    roots.push({ prefix, dir: path.resolve(dir), real: fs.realpathSync(dir) });
  }
  const site = { prefix: '/', dir: path.resolve(root), real: fs.realpathSync(root) };

  async function serve(req, res) {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      answer(res, 405, 'method not allowed', { Allow: 'GET, HEAD' });
      return;
    }
    if (!req.url.startsWith('/')) {
      answer(res, 400, 'bad request');
      return;
    }
    const base = roots.find((r) => req.url.startsWith(r.prefix)) || site;
    const file = fileFor(base.dir, req.url.slice(base.prefix.length - 1));
    let opened = null;
    try {
      opened = file === null ? null : await openFile(base.real, file);
    } catch (error) {
      answer(res, error.code === 'EACCES' || error.code === 'EPERM' ? 403 : 500,
             error.code === 'EACCES' || error.code === 'EPERM' ? 'forbidden' : 'cannot read');
      return;
    }
    if (opened === null) {
      answer(res, 404, 'not found');
      return;
    }
    const { handle, size, name } = opened;
    const headers = {
      'Content-Type': types[path.extname(name)] || 'application/octet-stream',
      'Accept-Ranges': 'bytes',
      'Cache-Control': 'no-cache',
    };
    let start = 0;
    let end = size - 1;
    let status = 200;
    const range = /^bytes=(\d*)-(\d*)$/.exec(req.headers.range || '');
    if (range && (range[1] !== '' || range[2] !== '')) {
      start = range[1] === '' ? Math.max(0, size - Number(range[2])) : Number(range[1]);
      end = range[1] === '' || range[2] === '' ? size - 1 : Math.min(Number(range[2]), size - 1);
      if (start > end || start >= size) {
        await handle.close();
        answer(res, 416, 'range not satisfiable', { 'Content-Range': `bytes */${size}` });
        return;
      }
      status = 206;
      headers['Content-Range'] = `bytes ${start}-${end}/${size}`;
    }
    res.writeHead(status, { ...headers, 'Content-Length': size === 0 ? 0 : end - start + 1 });
    if (req.method === 'HEAD' || size === 0) {
      await handle.close();
      res.end();
      return;
    }
    const stream = handle.createReadStream({ start, end, autoClose: true });
    // A read that fails halfway cannot change the status sent: the connection is cut, so the
    // browser sees a short answer rather than a whole one.
    stream.on('error', () => res.destroy());
    res.on('close', () => stream.destroy());
    if (link) {
      const paced = stream.pipe(link.pace());
      res.on('close', () => paced.destroy());
      paced.pipe(res);
    } else {
      stream.pipe(res);
    }
  }

  return http.createServer((req, res) => {
    const go = () => serve(req, res).catch(() => answer(res, 500, 'cannot read'));
    if (link && link.rttMs > 0) setTimeout(go, link.rttMs); else go();
  });
}

// This machine's network addresses, the ones a phone on the same network can reach.
function networkAddresses() {
  return Object.values(os.networkInterfaces()).flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => a.address);
}

module.exports = { createServer, createLink };

if (require.main === module) {
  const usage = 'usage: node serve.js SITE_DIR [--host ADDRESS] [--port PORT] [--mbit N [--rtt MS]]';
  const fail = (line, code) => {
    console.error(`tapeplay: ${line}`);
    process.exit(code);
  };
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    if (i < 0) return fallback;
    if (i + 1 >= args.length) fail(`${name} needs a value; ${usage}`, 2);
    return args[i + 1];
  };
  const site = args[0];
  if (!site || site.startsWith('--') || !fs.existsSync(site) || !fs.statSync(site).isDirectory()) {
    fail(`${site ? `${site}: no such folder; ` : ''}${usage}`, 2);
  }
  const host = option('--host', '127.0.0.1');
  const portText = option('--port', '8000');
  const port = /^\d+$/.test(portText) ? Number(portText) : NaN;
  if (!(port >= 0 && port <= 65535)) fail(`--port ${portText}: not a port (0 to 65535)`, 2);
  const mbitText = option('--mbit', null);
  const rttText = option('--rtt', '0');
  const mbit = mbitText === null ? 0 : Number(mbitText);
  if (mbitText !== null && !(mbit > 0)) fail(`--mbit ${mbitText}: not a bandwidth in Mbit/s`, 2);
  if (!/^\d+$/.test(rttText)) fail(`--rtt ${rttText}: not a round trip in milliseconds`, 2);
  const link = mbit > 0 ? createLink({ mbit, rttMs: Number(rttText) }) : null;
  const server = createServer(site, { link });
  server.on('error', (error) => {
    const why = { EADDRINUSE: 'the port is taken (is another server running there?)',
                  EACCES: 'not allowed to use that port',
                  EADDRNOTAVAIL: 'this machine has no such address',
                  ENOTFOUND: 'no such host' }[error.code] || error.message;
    fail(`cannot serve on ${host}:${port}: ${why}`, 1);
  });
  server.listen(port, host, () => {
    const at = server.address().port;
    const shown = host.includes(':') ? `[${host}]` : host;
    const pace = link ? ` at ${mbit} Mbit/s, ${link.rttMs} ms round trip` : '';
    console.log(`tapeplay: serving ${path.resolve(site)} on http://${shown}:${at}/${pace}`);
    if (host === '127.0.0.1' || host === 'localhost' || host === '::1') {
      console.log('tapeplay: this machine only; --host 0.0.0.0 serves a phone on the network');
    } else {
      const phones = host === '0.0.0.0' || host === '::'
        ? networkAddresses().map((a) => `http://${a}:${at}/`).join(' ') : '';
      console.log('tapeplay: open to every device on the network' +
                  (phones ? `; on a phone: ${phones}` : ''));
    }
  });
}
