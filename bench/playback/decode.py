#!/usr/bin/env python3
"""Decoder threads by resolution: CPU and time per frame of H.264 decoding with FFmpeg.

For each size, ffmpeg makes a 3-second 30 fps H.264 clip (testsrc2, the playback bench's
picture) in a temp folder and decodes it with `ffmpeg -threads N -f null` for each thread count;
the CPU seconds come from os.wait4. One thread's pixel rate is what the player's choice of
decoder threads is set from: one thread while the clip needs at most half of it.

    bench/playback/decode.py [--seconds S] [--threads 1,2,4,0] [--out FILE]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SIZES = [(854, 480), (1280, 720), (1920, 1080), (2560, 1440), (3840, 2160)]
FPS = 30


def make_clip(path, width, height, seconds):
    subprocess.run(
        ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
         f"testsrc2=size={width}x{height}:rate={FPS}:duration={seconds}", "-c:v", "libx264",
         "-preset", "veryfast", "-pix_fmt", "yuv420p", "-profile:v", "high", "-g", str(2 * FPS),
         str(path)], check=True)


def decode(path, threads):
    """(cpu seconds, wall seconds) of decoding every frame."""
    argv = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-threads", str(threads), "-i",
            str(path), "-an", "-f", "null", "-"]
    start = time.monotonic()
    pid = os.posix_spawnp(argv[0], argv, os.environ)
    _, status, usage = os.wait4(pid, 0)
    wall = time.monotonic() - start
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        raise SystemExit(f"decode.py: ffmpeg failed on {path}")
    return usage.ru_utime + usage.ru_stime, wall


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=int, default=3)
    parser.add_argument("--threads", default="1,2,4,0", help="thread counts (0: FFmpeg's own)")
    parser.add_argument("--out", type=Path, help="write the rows as JSON")
    args = parser.parse_args()
    counts = [int(t) for t in args.threads.split(",")]
    frames = args.seconds * FPS
    rows = []
    with tempfile.TemporaryDirectory(prefix="tapeplay-decode-") as tmp:
        print(f"{'size':<10} {'threads':>7} {'cpu ms/frame':>13} {'wall ms/frame':>14} "
              f"{'Mpx/s (1 thread)':>17}")
        for width, height in SIZES:
            clip = Path(tmp) / f"{width}x{height}.mp4"
            make_clip(clip, width, height, args.seconds)
            for threads in counts:
                cpu, wall = decode(clip, threads)
                row = {"width": width, "height": height, "threads": threads,
                       "cpu_ms_per_frame": cpu / frames * 1000,
                       "wall_ms_per_frame": wall / frames * 1000}
                rate = width * height * frames / cpu / 1e6 if threads == 1 else None
                row["one_thread_mpx_per_s"] = rate
                rows.append(row)
                print(f"{width}x{height:<5} {threads or 'auto':>7} {row['cpu_ms_per_frame']:>13.2f} "
                      f"{row['wall_ms_per_frame']:>14.2f} {'' if rate is None else f'{rate:.0f}':>17}",
                      flush=True)
    if args.out:
        args.out.write_text(json.dumps(rows, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
