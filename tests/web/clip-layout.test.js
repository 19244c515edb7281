// The site's clip layout (tools/web-clips.py): renditions below the source's height only, each
// on the source's frames and keyframes, listed with their sizes and rates; a rebuild redoes
// nothing, and clips laid out later into the same folder keep the list's other entries.
'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test } = require('node:test');

const tool = path.resolve(__dirname, '../../tools/web-clips.py');

function clip(file, { width, height, seconds = 2, sound = true }) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  execFileSync('ffmpeg', ['-v', 'error', '-nostdin', '-y',
    '-f', 'lavfi', '-i', `testsrc2=size=${width}x${height}:rate=25:duration=${seconds}`,
    ...(sound ? ['-f', 'lavfi', '-i', `sine=duration=${seconds}`, '-c:a', 'aac'] : []),
    '-c:v', 'libx264', '-preset', 'ultrafast', '-g', '15', '-pix_fmt', 'yuv420p', file]);
}

// The picture's frame times and which of them are keyframes.
function frames(file) {
  return execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'v:0', '-show_entries',
    'packet=pts_time,flags', '-of', 'csv=p=0', file], { encoding: 'utf8' })
    .trim().split('\n').map((line) => line.split(',')).map(([at, flags]) => `${at}${flags.includes('K') ? 'K' : ''}`)
    .sort((a, b) => parseFloat(a) - parseFloat(b));
}

const layOut = (from, to, record) =>
  execFileSync('python3', [tool, '--from', from, '--to', to, '--record', record], { encoding: 'utf8' });

test('renditions below the source on its frames, listed, redone only when the source changes', () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tapeplay-layout-'));
  try {
    const source = path.join(root, 'source');
    const site = path.join(root, 'site');
    clip(path.join(source, 'a/Tall.mp4'), { width: 1280, height: 720 });
    clip(path.join(source, 'a/Mid.mp4'), { width: 960, height: 540, sound: false });
    clip(path.join(source, 'Small.mp4'), { width: 320, height: 180 });
    assert.match(layOut(source, site, path.join(root, 'record.json')), /3 laid out, 0 up to date/);

    const list = JSON.parse(fs.readFileSync(path.join(site, 'renditions.json'), 'utf8'));
    const shape = Object.fromEntries(Object.entries(list).map(([key, entry]) =>
      [key, entry.renditions.map((r) => `${r.file} ${r.width}x${r.height}`)]));
    assert.deepEqual(shape, {
      'a/Tall.mp4': ['a/Tall.360p.mp4 640x360', 'a/Tall.540p.mp4 960x540', 'a/Tall.mp4 1280x720'],
      'a/Mid.mp4': ['a/Mid.360p.mp4 640x360', 'a/Mid.mp4 960x540'],
      'Small.mp4': ['Small.mp4 320x180'],
    });
    for (const entry of Object.values(list)) {
      for (const r of entry.renditions) assert.ok(r.bps > 0, JSON.stringify(r));
    }
    assert.ok(list['a/Tall.mp4'].sound_bps > 0);
    assert.equal(list['a/Mid.mp4'].sound_bps, 0);
    assert.ok(!fs.existsSync(path.join(site, 'a/Mid.m4a')), 'no sound file for a clip without sound');
    // Every rendition starts, seeks and ends on the source's own frames.
    const own = frames(path.join(site, 'a/Tall.mp4'));
    assert.ok(own.filter((f) => f.endsWith('K')).length > 1, own.join(' '));
    for (const r of ['a/Tall.540p.mp4', 'a/Tall.360p.mp4']) {
      assert.deepEqual(frames(path.join(site, r)), own, r);
    }

    // A rebuild leaves every clip alone; a changed source is made again.
    assert.match(layOut(source, site, path.join(root, 'record.json')), /0 laid out, 3 up to date/);
    clip(path.join(source, 'Small.mp4'), { width: 640, height: 480 });
    assert.match(layOut(source, site, path.join(root, 'record.json')), /1 laid out, 2 up to date/);
    const again = JSON.parse(fs.readFileSync(path.join(site, 'renditions.json'), 'utf8'));
    assert.deepEqual(again['Small.mp4'].renditions.map((r) => r.height), [360, 480]);

    // One's own clips laid out into the built folder join the list; the others stay in it.
    const mine = path.join(root, 'mine');
    clip(path.join(mine, 'b/Own.mp4'), { width: 960, height: 540 });
    assert.match(layOut(mine, site, path.join(root, 'mine.json')), /1 laid out/);
    const joined = JSON.parse(fs.readFileSync(path.join(site, 'renditions.json'), 'utf8'));
    assert.deepEqual(Object.keys(joined).sort(), ['Small.mp4', 'a/Mid.mp4', 'a/Tall.mp4', 'b/Own.mp4']);
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
});
