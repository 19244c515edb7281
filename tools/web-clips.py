#!/usr/bin/env python3
"""Lay out the clips for the web site: each clip's picture and its sound as two files.

In a browser an element whose file has a sound track starts 40 to 80 ms later than one without:
its clock waits for the audio output. So the site holds each clip's picture as NAME.mp4 (the
video stream, copied, no sound track) and its sound as NAME.m4a (the audio stream, copied),
with its first seconds as NAME.head.m4a: the page decodes the head ahead and plays it through
Web Audio as the picture starts, and streams the rest from NAME.m4a. Nothing is re-encoded: the
streams are the clip's own bytes. A clip without sound gets neither sound file.
Subtitle files are copied as they are. A record of what was laid out from which clip (its size
and time) keeps a rebuild from redoing clips that did not change.

    web-clips.py --from build/clips --to build-web/site/clips --record build-web/web-clips.json
"""

import argparse
import json
import shutil
import subprocess
import sys
from pathlib import Path


def up_to_date(target, source):
    return target.exists() and target.stat().st_mtime >= source.stat().st_mtime


def streams(ffprobe, clip):
    out = subprocess.run(
        [ffprobe, "-v", "error", "-show_entries", "stream=codec_type", "-of", "json", str(clip)],
        stdin=subprocess.DEVNULL, capture_output=True, text=True, check=False)
    if out.returncode != 0:
        raise RuntimeError(out.stderr.strip() or "ffprobe failed")
    return {s.get("codec_type") for s in json.loads(out.stdout).get("streams", [])}


# The sound's first seconds, decoded ahead so a clip's sound starts with its first frame; the rest
# streams.
HEAD_SECONDS = 4


def copy_stream(ffmpeg, clip, target, which, seconds=None):
    # Written beside the target and renamed, so a stopped build never leaves half a file.
    partial = target.with_name(target.name.split(".")[0] + ".partial" + "".join(target.suffixes))
    select = ["-map", "0:v:0", "-an"] if which == "video" else ["-map", "0:a:0", "-vn"]
    cut = ["-t", str(seconds)] if seconds is not None else []
    done = subprocess.run(
        [ffmpeg, "-v", "error", "-nostdin", "-y", "-i", str(clip), *select, *cut, "-sn", "-dn",
         "-c", "copy", "-movflags", "+faststart", "-f", "mp4", str(partial)],
        stdin=subprocess.DEVNULL, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        partial.unlink(missing_ok=True)
        raise RuntimeError(done.stderr.strip() or "ffmpeg failed")
    partial.replace(target)


def load_record(path):
    try:
        record = json.loads(path.read_text(encoding="utf-8"))
        return record if isinstance(record, dict) else {}
    except (OSError, ValueError):
        return {}


def lay_out(ffmpeg, ffprobe, source_dir, site_dir, record_path):
    made = kept = 0
    record = load_record(record_path)
    laid = {}
    for source in sorted(source_dir.rglob("*")):
        if not source.is_file():
            continue
        target = site_dir / source.relative_to(source_dir)
        target.parent.mkdir(parents=True, exist_ok=True)
        if source.suffix == ".vtt":
            if not up_to_date(target, source):
                shutil.copy2(source, target)
            continue
        if source.suffix != ".mp4" or ".partial" in source.suffixes:
            continue
        sound = target.with_suffix(".m4a")
        head = target.with_suffix(".head.m4a")
        key = str(source.relative_to(source_dir))
        stat = source.stat()
        seen = [stat.st_size, stat.st_mtime_ns]
        done = record.get(key)
        if (isinstance(done, dict) and done.get("source") == seen and target.exists()
                and (not done.get("sound") or (sound.exists() and head.exists()))):
            laid[key] = done
            kept += 1
            continue
        try:
            kinds = streams(ffprobe, source)
            if "video" not in kinds:
                raise RuntimeError("no video stream")
            copy_stream(ffmpeg, source, target, "video")
            if "audio" in kinds:
                copy_stream(ffmpeg, source, sound, "audio")
                copy_stream(ffmpeg, source, head, "audio", HEAD_SECONDS)
            else:
                sound.unlink(missing_ok=True)
                head.unlink(missing_ok=True)
        except (RuntimeError, OSError) as error:
            print(f"web-clips: {source}: {error}", file=sys.stderr)
            return 1
        laid[key] = {"source": seen, "sound": "audio" in kinds}
        made += 1
    partial = record_path.with_name(record_path.name + ".partial")
    partial.write_text(json.dumps(laid, indent=1, sort_keys=True), encoding="utf-8")
    partial.replace(record_path)
    print(f"web-clips: {made} laid out, {kept} up to date, in {site_dir}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--from", dest="source", required=True, type=Path)
    parser.add_argument("--to", dest="site", required=True, type=Path)
    parser.add_argument("--record", required=True, type=Path)
    parser.add_argument("--ffmpeg", default="ffmpeg")
    parser.add_argument("--ffprobe", default="ffprobe")
    args = parser.parse_args()
    for tool in (args.ffmpeg, args.ffprobe):
        if shutil.which(tool) is None:
            print(f"web-clips: {tool} not found; install Debian's ffmpeg", file=sys.stderr)
            return 1
    if not args.source.is_dir():
        print(f"web-clips: {args.source}: not a folder", file=sys.stderr)
        return 1
    return lay_out(args.ffmpeg, args.ffprobe, args.source, args.site, args.record)


if __name__ == "__main__":
    sys.exit(main())
