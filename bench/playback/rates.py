#!/usr/bin/env python3
"""Frame-rate benchmark: one clip of each common frame rate, and one of variable rate, played in
the windowed player on a 60 Hz display.

On a private Xvfb display, with SDL's software renderer and its dummy sound driver (as run.py),
each clip plays in tapeplay from a one-clip scene, once silent (the picture on the clip's own
clock) and once with a sound track (the picture also follows the heard sound). From the
--metrics file it counts the frames presented against the frames in the clip, the frames never
shown, the longest interval between presented frames (against the clip's own longest frame
interval), and the frames held on screen for a display frame more than the display's grid
needs: a frame due for 41.7 ms (24 fps) shows for 33.3 or 50 ms, one due for 20 ms (50 fps) for
16.7 or 33.3 ms. Holds are counted on the loop's ticks (each frame line's game time), so the
time a busy machine takes to present does not count. Prints a table; --out FILE writes it as
JSON.

    bench/playback/rates.py [--build DIR] [--seconds S] [--out FILE] [--keep]
"""

import argparse
import json
import math
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from run import (DISPLAY_HZ, ROOT, BenchError, clip_object, finish, play_clip,  # noqa: E402
                 player_env, start_xvfb)

WIDTH, HEIGHT = 1280, 720
RATES = [("23.976", "24000/1001"), ("24", "24"), ("25", "25"), ("29.97", "30000/1001"),
         ("30", "30"), ("50", "50"), ("59.94", "60000/1001"), ("60", "60")]
# Variable rate: 60 fps for half a second, then 30 fps for half a second, and so on, as a phone
# does when the light changes.
VFR_SELECT = "if(mod(floor(n/30)\\,2)\\,not(mod(n\\,2))\\,1)"
DISPLAY_MS = 1000.0 / DISPLAY_HZ


def make_clip(path, rate, seconds, sound):
    video = f"testsrc2=size={WIDTH}x{HEIGHT}:rate={rate}:duration={seconds}"
    extra = []
    if rate == "vfr":
        video = f"testsrc2=size={WIDTH}x{HEIGHT}:rate=60:duration={seconds},select='{VFR_SELECT}'"
        extra = ["-fps_mode", "vfr"]
    audio = ["-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}"]
    subprocess.run(
        ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", video,
         *(audio if sound else []), *extra, "-c:v", "libx264", "-preset", "veryfast",
         "-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_range", "tv",
         *(["-c:a", "aac"] if sound else ["-an"]), "-movflags", "+faststart", str(path)],
        check=True)


def frame_times(path):
    """Each frame's time in seconds, in presentation order."""
    out = subprocess.run(
        ["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
         "frame=best_effort_timestamp_time", "-of", "csv=p=0", str(path)],
        check=True, capture_output=True, text=True).stdout.split()
    times = sorted(float(t.strip(",")) for t in out if t.strip(","))
    if not times:
        raise BenchError(f"{path}: ffprobe finds no frames")
    return [t - times[0] for t in times]


def play(args, env, tmp, name, last_frame):
    scene = tmp / f"{name}.json"
    scene.write_text(json.dumps({"name": name, "objects": [clip_object("Clip", f"{name}.mp4", True)]}))
    tail = play_clip(args, env, tmp, scene, last_frame, name, args.seconds)[0]
    return [f for f in tail.frames() if f["clip"] == "Clip" and f["frame"] >= 0]


def analyse(times, frames):
    """Figures from the presented frames (the first line of each new frame number)."""
    shown = []
    for f in frames:
        if not shown or f["frame"] != shown[-1]["frame"]:
            shown.append(f)
    numbers = {f["frame"] for f in shown}
    longest, held = 0.0, 0
    for a, b in zip(shown, shown[1:]):
        longest = max(longest, (b["wall"] - a["wall"]) * 1000)
        # How long frame a was due on screen (until the next one shown was due), rounded up to
        # the display's grid.
        due = (times[b["frame"]] - times[a["frame"]]) * 1000
        grid = math.ceil(due / DISPLAY_MS - 0.01) * DISPLAY_MS
        if (b["game"] - a["game"]) * 1000 > grid + DISPLAY_MS / 4:
            held += 1
    own = max((b - a for a, b in zip(times, times[1:])), default=0) * 1000
    # How late each frame came on the loop's ticks against its own time: up to half a display
    # frame either way on the grid; more means the loop fell behind (or followed the sound).
    late = [((f["game"] - shown[0]["game"]) - times[f["frame"]]) * 1000 for f in shown]
    return {"frames_in_clip": len(times), "presented": len(numbers),
            "never_shown": len(times) - len(numbers), "out_of_order": sum(
                1 for a, b in zip(shown, shown[1:]) if b["frame"] < a["frame"]),
            "longest_interval_ms": longest, "clip_longest_interval_ms": own,
            "held_extra_display_frame": held, "latest_ms": max(late, default=0)}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=ROOT / "build", help="build folder (default: build)")
    parser.add_argument("--tapeplay", type=Path, help="the player (default: BUILD/bin/tapeplay)")
    parser.add_argument("--content", type=Path, default=ROOT / "content")
    parser.add_argument("--seconds", type=float, default=6.0, help="length of each clip")
    parser.add_argument("--out", type=Path, help="write the figures as JSON to this file")
    parser.add_argument("--keep", action="store_true", help="keep the temp folder and print it")
    args = parser.parse_args()
    args.tapeplay = (args.tapeplay or args.build / "bin" / "tapeplay").resolve()
    args.content = args.content.resolve()
    missing = sorted({pkg for tool, pkg in {"ffmpeg": "ffmpeg", "ffprobe": "ffmpeg", "Xvfb": "xvfb"}.items()
                      if shutil.which(tool) is None})
    if missing:
        print(f"rates.py: missing tools; install them with: sudo apt-get install {' '.join(missing)}",
              file=sys.stderr)
        return 2
    if not args.tapeplay.exists():
        print(f"rates.py: {args.tapeplay}: the player not found (build first)", file=sys.stderr)
        return 2

    tmp = Path(tempfile.mkdtemp(prefix="tapeplay-rates-"))
    xvfb = None
    results = []
    try:
        xvfb, display = start_xvfb(open(tmp / "xvfb.log", "w"))
        env = player_env(display)
        for sound in (False, True):
            for label, rate in RATES + [("variable", "vfr")]:
                name = "rate-" + label.replace(".", "_") + ("-sound" if sound else "")
                clip = tmp / f"{name}.mp4"
                make_clip(clip, rate, args.seconds, sound)
                times = frame_times(clip)
                print(f"{label} fps{' with sound' if sound else ''}: {len(times)} frames", flush=True)
                frames = play(args, env, tmp, name, len(times) - 1)
                results.append({"rate": label, "sound": sound, **analyse(times, frames)})
    finally:
        finish(xvfb, tmp, args.keep)

    print(f"\n{'fps':<10}{'sound':<7}{'frames':>8}{'shown':>8}{'missed':>8}{'longest ms':>12}"
          f"{'clip ms':>10}{'held':>6}{'late ms':>9}")
    for r in results:
        print(f"{r['rate']:<10}{'yes' if r['sound'] else 'no':<7}{r['frames_in_clip']:>8}"
              f"{r['presented']:>8}{r['never_shown']:>8}"
              f"{r['longest_interval_ms']:>12.1f}{r['clip_longest_interval_ms']:>10.1f}"
              f"{r['held_extra_display_frame']:>6}{r['latest_ms']:>9.1f}")
    if args.out:
        args.out.write_text(json.dumps(results, indent=1))
    # With sound the picture follows the sound device's clock, whose drift against the display
    # the dummy driver makes large: only the silent runs have goals.
    ok = all(r["never_shown"] == 0 and r["held_extra_display_frame"] == 0
             for r in results if not r["sound"])
    return 0 if ok else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except BenchError as e:
        print(f"rates.py: {e}", file=sys.stderr)
        sys.exit(1)
