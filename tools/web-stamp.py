#!/usr/bin/env python3
"""Stamp the site's service worker with the site's version, its files and its clips' digests.

The version is a digest of every file the worker serves, the clips' contents included, so a new
build gets a fresh cache and a clip replaced under the same name reaches returning players. Each
clip file (.mp4, .m4a under clips/) is listed with its own digest and size: the worker keeps a
clip's blocks under its digest, so a rebuild that leaves a clip alone keeps it cached. The files
the worker caches at install are every file of the site outside clips/ (the page, the module,
the font) and the clips' renditions.json, but not the example stories' packages (NAME.js and
NAME.data for each name in stories.json), which come down only for the story that is opened:
what the build laid out, so a file added to the site is cached without a list to keep.

    web-stamp.py --site build-web/site --template platform/web/page/sw.js
"""

import argparse
import hashlib
import json
import sys
from pathlib import Path

CLIP_SUFFIXES = {".mp4", ".m4a"}


def digest(path):
    h = hashlib.sha256()
    with path.open("rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def stamp(site, template):
    text = template.read_text(encoding="utf-8")
    for mark in ("@TAPEPLAY_SITE_VERSION@", "/* @TAPEPLAY_CLIPS@ */ {}", "/* @TAPEPLAY_SHELL@ */ []"):
        if mark not in text:
            raise RuntimeError(f"{template}: no {mark} to stamp")
    clips = {}
    shell = ["./"]
    packages = set()
    stories = site / "stories.json"
    if stories.exists():
        for story in json.loads(stories.read_text(encoding="utf-8"))["stories"]:
            packages.update({f"{story}.js", f"{story}.data"})
    whole = hashlib.sha256(text.encode())
    for path in sorted(p for p in site.rglob("*") if p.is_file()):
        name = path.relative_to(site).as_posix()
        if name == "sw.js" or ".partial" in path.suffixes:
            continue
        one = digest(path)
        whole.update(f"{name}\0{one}\0".encode())
        if name.startswith("clips/") and path.suffix in CLIP_SUFFIXES:
            clips[name] = [one[:16], path.stat().st_size]
        if (not name.startswith("clips/") and name not in packages) or name == "clips/renditions.json":
            shell.append(name)
    text = text.replace("@TAPEPLAY_SITE_VERSION@", whole.hexdigest()[:16])
    text = text.replace("/* @TAPEPLAY_CLIPS@ */ {}", json.dumps(clips, sort_keys=True))
    text = text.replace("/* @TAPEPLAY_SHELL@ */ []", json.dumps(shell))
    target = site / "sw.js"
    if target.exists() and target.read_text(encoding="utf-8") == text:
        return
    partial = site / "sw.js.partial"
    partial.write_text(text, encoding="utf-8")
    partial.replace(target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, type=Path)
    parser.add_argument("--template", required=True, type=Path)
    args = parser.parse_args()
    try:
        stamp(args.site, args.template)
    except (OSError, RuntimeError, ValueError, KeyError, TypeError) as error:
        print(f"web-stamp: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
