#!/usr/bin/env python3
"""Story-size benchmark: what lint, play and map cost as a story grows.

Generates a story of N clips (make-story.py) in a temp folder and times, for each size:
  lint      tapeplay --content STORY lint
  play      tapeplay --content STORY --headless --script PLAY (the menu, then four questions)
  map       tapeplay --content STORY map --dot-only --out DIR
  rendered  the same play with --render and real clip files (every clip plays one sample clip),
            for the memory the opened clips take
Each figure is the wall time and the peak memory (ru_maxrss) of the child. The goal: lint of
100,000 clips within 10 s.

    bench/story/run.py [--build DIR] [--sizes N,N,...] [--rendered N,N,...] [--out FILE] [--keep]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
LINT_GOAL_S, LINT_GOAL_CLIPS = 10.0, 100000
MIN_CLIPS = 16

# The splash hands over to the menu at six seconds; an interstitial may come before the story.
PLAY = """wait 7
click Start
wait-until active Q0 60
click Q0/Wrong
wait 0.5
click Q0/Right
wait-until active Q1 60
click Q1/Right
wait-until active T1 60
type T1/Field "no!"
wait 0.5
type T1/Field "yes"
wait-until active Q2 60
click Q2/Right
wait 2
"""


def run(argv, log):
    """(seconds, peak MB) of one run; a failed run is an error with the end of its output."""
    with open(log, "w") as out:
        t0 = time.monotonic()
        child = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.monotonic() - t0
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        tail = Path(log).read_text(errors="replace")[-600:]
        sys.exit(f"run.py: {' '.join(map(str, argv[:4]))} ... failed ({status:#x}):\n{tail}")
    return seconds, usage.ru_maxrss / 1024.0


def make_story(out, clips, clip_file=None):
    argv = [sys.executable, str(HERE / "make-story.py"), str(out), "--clips", str(clips)]
    if clip_file:
        argv += ["--clip-file", clip_file]
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    parser.add_argument("--sizes", default="1000,10000,100000", help="clips of each story")
    parser.add_argument("--rendered", default="20,100,1000",
                        help="clips of each story played with --render and real clip files")
    parser.add_argument("--out", type=Path, help="write the figures as JSON to this file")
    parser.add_argument("--keep", action="store_true", help="keep the temp folder and print it")
    args = parser.parse_args()
    sizes = [int(x) for x in args.sizes.split(",") if x]
    rendered = [int(x) for x in args.rendered.split(",") if x]
    if min(sizes + rendered, default=MIN_CLIPS) < MIN_CLIPS:
        print(f"run.py: the play goes through four steps: {MIN_CLIPS} clips at least", file=sys.stderr)
        return 2
    tapeplay = (args.build / "bin" / "tapeplay").resolve()
    clips = (args.build / "clips").resolve()
    sample = "tape1/Tape1Scene1.mp4"
    if not tapeplay.exists() or not (clips / sample).exists():
        print(f"run.py: {tapeplay} or {clips / sample} not found (build first)", file=sys.stderr)
        return 2

    tmp = Path(tempfile.mkdtemp(prefix="tapeplay-story-bench-"))
    rows = []
    try:
        script = tmp / "story.play"
        script.write_text(PLAY)
        for n in sizes:
            story = tmp / f"story-{n}"
            make_story(story, n)
            base = [str(tapeplay), "--content", str(story), "--clips", str(clips)]
            for name, extra in (("lint", ["lint"]),
                                ("play", ["--headless", "--script", str(script)]),
                                ("map", ["map", "--dot-only", "--out", str(tmp / f"map-{n}")])):
                print(f"{name} {n} clips", flush=True)
                seconds, mb = run(base + extra, tmp / f"{name}-{n}.log")
                rows.append({"what": name, "clips": n, "seconds": seconds, "peak_mb": mb})
            shutil.rmtree(story)
        for n in rendered:
            story = tmp / f"rendered-{n}"
            make_story(story, n, sample)
            print(f"rendered play {n} clips", flush=True)
            seconds, mb = run([str(tapeplay), "--content", str(story), "--clips", str(clips),
                               "--headless", "--render", "--script", str(script)],
                              tmp / f"rendered-{n}.log")
            rows.append({"what": "rendered play", "clips": n, "seconds": seconds, "peak_mb": mb})
            shutil.rmtree(story)
    finally:
        if args.keep:
            print(f"temp folder: {tmp}")
        else:
            shutil.rmtree(tmp, ignore_errors=True)

    ok = True
    print(f"\n{'figure':<16}{'clips':>8}{'seconds':>10}{'peak MB':>10}  goal")
    for r in rows:
        goal = ""
        if r["what"] == "lint" and r["clips"] == LINT_GOAL_CLIPS:
            passed = r["seconds"] <= LINT_GOAL_S
            ok = ok and passed
            goal = f"<= {LINT_GOAL_S:.0f} s  {'pass' if passed else 'FAIL'}"
        print(f"{r['what']:<16}{r['clips']:>8}{r['seconds']:>10.2f}{r['peak_mb']:>10.1f}  {goal}")
    if args.out:
        args.out.write_text(json.dumps({"figures": rows}, indent=1))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
