#!/usr/bin/env python3
"""Writes a story folder of N clips, for measuring what lint, play and map cost as a story grows.

    bench/story/make-story.py OUT [--clips N] [--clip-file PATH]

The episode is a chain of steps of four clips: a clip that asks a button question, its failure
clip, a clip that plays on to the next, and one that asks a typed question with its own failure
clip every other step; the last clip hands back to the menu. The splash and the menu are the
sample story's. Clips have a length and no file, unless --clip-file names one file (relative to
the clip folder) that every clip plays.
"""

import argparse
import json
import shutil
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
SAMPLE = ROOT / "examples" / "ferry"


def clip_object(name, clip_file, first):
    player = {"type": "VideoPlayer", "clip": clip_file or f"big/{name}.mp4"}
    if not clip_file:
        player["length"] = 1
    if first:
        player["playOnAwake"] = True
    return {"name": name, "active": first, "components": [player]}


def button(name, x, label):
    return {"name": name,
            "components": [{"type": "Rect", "rect": [x, 110, 440, 90]}, {"type": "Button"}],
            "children": [{"name": "Label", "components": [
                {"type": "Rect", "rect": [10, 0, 420, 90]},
                {"type": "Text", "text": label, "size": 28}]}]}


def panel(name, children):
    return {"name": name, "active": False,
            "components": [{"type": "Rect", "rect": [140, 450, 1000, 240]}],
            "children": children}


def field(name):
    return {"name": name, "components": [{"type": "Rect", "rect": [40, 110, 920, 90]},
                                         {"type": "InputField"}]}


def episode(clips, clip_file):
    objects, panels, story_clips, questions = [], [], [], []
    steps = max(1, clips // 4)
    names = []
    for s in range(steps):
        names.append((f"Ask{s}", f"Fail{s}", f"Go{s}", f"Word{s}", f"Wrong{s}"))
    count = 0
    for s, (ask, fail, go, word, wrong) in enumerate(names):
        last = s == steps - 1
        nxt = None if last else names[s + 1][0]
        typed = s % 2 == 1 and not last
        for n in (ask, fail, go) + ((word, wrong) if typed else ()):
            objects.append(clip_object(n, clip_file, count == 0))
            count += 1
        story_clips.append({"clip": ask, "end": {"ask": f"Canvas/Q{s}"}})
        story_clips.append({"clip": fail})
        panels.append(panel(f"Q{s}", [button("Right", 40, "Go on"), button("Wrong", 520, "Stop")]))
        questions.append({"panel": f"Canvas/Q{s}", "buttons": [
            {"button": f"Canvas/Q{s}/Right", "play": go},
            {"button": f"Canvas/Q{s}/Wrong", "fail": fail}]})
        after = word if typed else nxt
        story_clips.append({"clip": go, "end": {"play": after} if after else {"handBack": 1}})
        if typed:
            story_clips.append({"clip": word, "end": {"ask": f"Canvas/T{s}"}})
            story_clips.append({"clip": wrong})
            panels.append(panel(f"T{s}", [field("Field")]))
            accept = {"text": "yes"}
            accept.update({"play": nxt} if nxt else {"play": go})
            questions.append({"panel": f"Canvas/T{s}", "typed": {
                "field": f"Canvas/T{s}/Field", "letters": 3,
                "accept": [accept] if nxt else [{"text": "yes", "play": names[s][2]}],
                "otherwise": {"fail": wrong, "offWhenRight": True}}})
    objects.append({"name": "Canvas", "components": [{"type": "Rect", "rect": [0, 0, 1280, 720]}],
                    "children": panels})
    objects.append({"name": "Story", "components": [
        {"type": "StoryController", "clips": story_clips, "questions": questions}]})
    return {"name": "big", "objects": objects}, count, steps


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", type=Path)
    parser.add_argument("--clips", type=int, default=100000)
    parser.add_argument("--clip-file", help="one clip file, under the clip folder, for every clip")
    args = parser.parse_args()
    scenes = args.out / "scenes"
    scenes.mkdir(parents=True, exist_ok=True)
    for name in ("splash.json", "menu.json"):
        shutil.copy(SAMPLE / "scenes" / name, scenes / name)
    shutil.copy(SAMPLE / "ads.json", args.out / "ads.json")
    (args.out / "build-order.json").write_text(
        json.dumps({"scenes": ["scenes/splash.json", "scenes/menu.json", "scenes/big.json"]}))
    scene, count, steps = episode(args.clips, args.clip_file)
    (scenes / "big.json").write_text(json.dumps(scene))
    print(f"{args.out}: {count} clips in {steps} steps")


if __name__ == "__main__":
    main()
