#!/usr/bin/env python3
"""Lay out the clips for the web site: each clip's picture and its sound as two files.

In a browser an element whose file has a sound track starts 40 to 80 ms later than one without:
its clock waits for the audio output. So the site holds each clip's picture as NAME.mp4 (the
video stream, copied, no sound track) and its sound as NAME.m4a (the audio stream, copied),
with its first seconds as NAME.head.m4a: the page decodes the head ahead and plays it through
Web Audio as the picture starts, and streams the rest from NAME.m4a. The picture and the sound
are the clip's own bytes, copied. A clip without sound gets neither sound file.

Beside the picture come lower renditions of it for slow links and small screens, NAME.720p.mp4,
NAME.540p.mp4 and NAME.360p.mp4 (those below the source's height only), re-encoded with libx264 at the
source's frame rate and on its keyframes, so a start or a seek lands on the same frame in each.
The sound stays one pair per clip. renditions.json, at the top of the folder laid out, lists
each clip's renditions with their sizes and rates, and the sound's rate, for the page to pick
from. Subtitle files are copied as they are. A record of what was laid out from which clip (its
size and time) keeps a rebuild from redoing clips that did not change.

    web-clips.py --from build/clips --to build-web/site/clips --record build-web/web-clips.json
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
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


# The renditions below the source: their height and the highest rate they may take (bits per
# second), never above the source's own.
STEPS = ((720, 4_000_000), (540, 2_000_000), (360, 730_000))
# Changes when the renditions are made differently, so a rebuild makes them again.
LADDER = "x264-veryfast-crf23-720-540-360"


def probe(ffprobe, clip, *entries):
    out = subprocess.run([ffprobe, "-v", "error", *entries, "-of", "json", str(clip)],
                         stdin=subprocess.DEVNULL, capture_output=True, text=True, check=False)
    if out.returncode != 0:
        raise RuntimeError(out.stderr.strip() or "ffprobe failed")
    return json.loads(out.stdout)


def picture(ffprobe, clip):
    """The first video stream's width, height and bits per second (from the file's size)."""
    info = probe(ffprobe, clip, "-select_streams", "v:0", "-show_entries",
                 "stream=width,height:format=duration,size")
    streams_ = info.get("streams", [])
    if not streams_:
        raise RuntimeError("no video stream")
    fmt = info.get("format", {})
    duration = float(fmt.get("duration") or 0)
    size = int(fmt.get("size") or 0)
    return (int(streams_[0]["width"]), int(streams_[0]["height"]),
            round(size * 8 / duration) if duration > 0 else 0)


def rate(ffprobe, path):
    fmt = probe(ffprobe, path, "-show_entries", "format=duration,size").get("format", {})
    duration = float(fmt.get("duration") or 0)
    return round(int(fmt.get("size") or 0) * 8 / duration) if duration > 0 else 0


def keyframes(ffprobe, clip):
    """The times of the source picture's keyframes, read from its packets (nothing decoded)."""
    info = probe(ffprobe, clip, "-select_streams", "v:0", "-show_entries", "packet=pts_time,flags")
    return [p["pts_time"] for p in info.get("packets", [])
            if "K" in p.get("flags", "") and p.get("pts_time") not in (None, "N/A")]


def partial_of(target):
    # Written beside the target and renamed, so a stopped build never leaves half a file.
    return target.with_name(target.name.split(".")[0] + ".partial" + "".join(target.suffixes))


def run_ffmpeg(ffmpeg, arguments, target):
    partial = partial_of(target)
    done = subprocess.run([ffmpeg, "-v", "error", "-nostdin", "-y", *arguments, str(partial)],
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        partial.unlink(missing_ok=True)
        raise RuntimeError(done.stderr.strip() or "ffmpeg failed")
    partial.replace(target)


def copy_stream(ffmpeg, clip, target, which, seconds=None):
    select = ["-map", "0:v:0", "-an"] if which == "video" else ["-map", "0:a:0", "-vn"]
    cut = ["-t", str(seconds)] if seconds is not None else []
    run_ffmpeg(ffmpeg, ["-i", str(clip), *select, *cut, "-sn", "-dn", "-c", "copy",
                        "-movflags", "+faststart", "-f", "mp4"], target)


def encode_rendition(ffmpeg, clip, target, height, cap, keys):
    # Each source frame kept with its own time (no frames dropped or doubled) and a keyframe
    # exactly where the source has one, and nowhere else the encoder would choose.
    run_ffmpeg(ffmpeg, ["-i", str(clip), "-map", "0:v:0", "-an", "-sn", "-dn",
                        "-vf", f"scale=-2:{height}", "-fps_mode", "passthrough",
                        "-c:v", "libx264", "-preset", "veryfast", "-crf", "23",
                        "-maxrate", str(cap), "-bufsize", str(2 * cap), "-pix_fmt", "yuv420p",
                        "-force_key_frames", ",".join(keys) or "0", "-g", "100000",
                        "-sc_threshold", "0", "-movflags", "+faststart", "-f", "mp4"], target)


def rendition_name(target, height):
    return target.with_name(f"{target.name[:-len(target.suffix)]}.{height}p{target.suffix}")


def make_renditions(ffmpeg, ffprobe, source, target, site_dir):
    """The clip's picture renditions below its own height, then the source's: lowest first."""
    width, height, bps = picture(ffprobe, target)
    keys = keyframes(ffprobe, source)
    made = []
    for step, cap in STEPS:
        if step >= height:
            continue
        out = rendition_name(target, step)
        encode_rendition(ffmpeg, source, out, step, min(cap, bps) if bps > 0 else cap, keys)
        w, h, b = picture(ffprobe, out)
        made.append({"file": out.relative_to(site_dir).as_posix(), "width": w, "height": h,
                     "bps": b})
    made.append({"file": target.relative_to(site_dir).as_posix(), "width": width,
                 "height": height, "bps": bps})
    return sorted(made, key=lambda r: r["height"])


def load_record(path):
    try:
        record = json.loads(path.read_text(encoding="utf-8"))
        return record if isinstance(record, dict) else {}
    except (OSError, ValueError):
        return {}


def lay_out_clip(ffmpeg, ffprobe, source, target, site_dir):
    sound = target.with_suffix(".m4a")
    head = target.with_suffix(".head.m4a")
    kinds = streams(ffprobe, source)
    if "video" not in kinds:
        raise RuntimeError("no video stream")
    copy_stream(ffmpeg, source, target, "video")
    sound_bps = 0
    if "audio" in kinds:
        copy_stream(ffmpeg, source, sound, "audio")
        copy_stream(ffmpeg, source, head, "audio", HEAD_SECONDS)
        sound_bps = rate(ffprobe, sound)
    else:
        sound.unlink(missing_ok=True)
        head.unlink(missing_ok=True)
    renditions = make_renditions(ffmpeg, ffprobe, source, target, site_dir)
    return {"sound": "audio" in kinds, "sound_bps": sound_bps, "renditions": renditions,
            "ladder": LADDER}


def write_whole(path, text):
    partial = path.with_name(path.name + ".partial")
    partial.write_text(text, encoding="utf-8")
    partial.replace(path)


def write_list(site_dir, laid):
    """renditions.json: every clip laid out in this folder, this run's and earlier runs' whose
    files are all still there."""
    path = site_dir / "renditions.json"
    clips = load_record(path)
    clips = {k: v for k, v in clips.items() if isinstance(v, dict) and all(
        (site_dir / r.get("file", "")).is_file() for r in v.get("renditions", []))}
    for key, done in laid.items():
        clips[key] = {"sound_bps": done["sound_bps"], "renditions": done["renditions"]}
    write_whole(path, json.dumps(clips, sort_keys=True, separators=(",", ":")) + "\n")


def lay_out(ffmpeg, ffprobe, source_dir, site_dir, record_path):
    made = kept = 0
    record = load_record(record_path)
    laid = {}
    work = []
    site_dir.mkdir(parents=True, exist_ok=True)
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
                and (not done.get("sound") or (sound.exists() and head.exists()))
                and done.get("ladder") == LADDER and isinstance(done.get("renditions"), list)
                and all((site_dir / r.get("file", "")).is_file() for r in done["renditions"])):
            laid[key] = done
            kept += 1
            continue
        work.append((key, seen, source, target))
    # Clips are laid out side by side; each encoder runs on a few threads of its own.
    failed = False
    with ThreadPoolExecutor(max_workers=max(1, min(4, (os.cpu_count() or 2) // 2))) as pool:
        jobs = [(key, seen, source,
                 pool.submit(lay_out_clip, ffmpeg, ffprobe, source, target, site_dir))
                for key, seen, source, target in work]
        for key, seen, source, job in jobs:
            try:
                laid[key] = {"source": seen, **job.result()}
                made += 1
            except (RuntimeError, OSError, ValueError, KeyError) as error:
                print(f"web-clips: {source}: {error}", file=sys.stderr)
                failed = True
    # What was laid out is recorded even when another clip failed, so it is not made again.
    write_whole(record_path, json.dumps(laid, indent=1, sort_keys=True))
    if failed:
        return 1
    write_list(site_dir, laid)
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
