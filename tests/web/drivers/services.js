// What a browser needs from the machine beyond itself, started once per test process and ended
// with it: an X display (Xvfb) for a browser that has no headless mode, and a PulseAudio server
// with a null sink, so a browser's sound plays (and its clock runs) with no sound card.
'use strict';

const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const started = [];
process.on('exit', () => {
  for (const child of started) {
    try {
      child.kill('SIGTERM');
    } catch {}
  }
});

function need(program, pkg) {
  const found = spawnSync('sh', ['-c', `command -v ${program}`], { encoding: 'utf8' });
  if (found.status !== 0) {
    throw new Error(`${program} is not installed: tools/setup-web installs Debian's ${pkg}`);
  }
}

let display = null;
// An X display of our own: Xvfb picks a free number and writes it to the pipe it is given.
async function xDisplay() {
  if (display) return display;
  need('Xvfb', 'xvfb');
  const args = ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'];
  const child = spawn('Xvfb', args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  started.push(child);
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  display = new Promise((resolve, reject) => {
    let number = '';
    const timer = setTimeout(() => reject(new Error(`Xvfb did not start:\n${errors}`)), 10000);
    child.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (number.includes('\n')) {
        clearTimeout(timer);
        // The display stays up until the process ends; its pipes do not keep it running.
        child.stdio[3].unref();
        child.stderr.unref();
        resolve(`:${number.trim()}`);
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`Xvfb exited (${code}):\n${errors}`));
    });
  });
  child.unref();
  return display;
}

let sound = null;
// A PulseAudio server of our own with only a null sink; its address goes in PULSE_SERVER.
async function soundServer() {
  if (sound) return sound;
  need('pulseaudio', 'pulseaudio');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tapeplay-pulse-'));
  const socket = path.join(dir, 'native');
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir };
  const args = ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
                '--log-target=stderr', '-L', 'module-null-sink',
                '-L', `module-native-protocol-unix socket=${socket} auth-anonymous=1`];
  const child = spawn('pulseaudio', args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
  started.push(child);
  let errors = '';
  child.stderr.on('data', (chunk) => { errors = (errors + chunk).slice(-4000); });
  child.stderr.unref();
  child.unref();
  sound = (async () => {
    const until = Date.now() + 10000;
    while (!fs.existsSync(socket)) {
      if (child.exitCode !== null) throw new Error(`pulseaudio exited:\n${errors}`);
      if (Date.now() > until) throw new Error(`pulseaudio did not start:\n${errors}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
    return `unix:${socket}`;
  })();
  return sound;
}

module.exports = { xDisplay, soundServer, need };
