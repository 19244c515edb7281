#!/usr/bin/env python3
"""Generate the sample clips listed in content/clips.json with the ffmpeg tool.

Each clip is a 1280x720, 30 fps H.264/AAC MP4, tagged BT.709 and limited range,
showing the episode title over a moving background, with a sine tone. Its story
line goes beside it as a WebVTT subtitle file of the same name (Tape1Scene1.vtt
next to Tape1Scene1.mp4), so the player shows it as subtitles and never burns it
into the picture.
Clips already newer than clips.json, the font and this script are kept, so a
rebuild only encodes what changed; subtitle files are rewritten when their
text changes.

    make-clips.py --out build/clips [--json FILE] [--font FILE] [--jobs N]
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import textwrap
import threading
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_JSON = ROOT / "content" / "clips.json"
DEFAULT_FONT = ROOT / "content" / "fonts" / "DejaVuSans.ttf"

WIDTH, HEIGHT, FPS = 1280, 720, 30
MIN_LENGTH, MAX_LENGTH = 2, 4
STORY_WRAP = 52  # characters per subtitle line at the player's subtitle size
MAX_STORY_LINES = 2  # the player shows two subtitle lines at most

# Names end up in file names and colours in the filter graph, so both are kept
# to characters that need no quoting in either.
NAME_RE = re.compile(r"[A-Za-z0-9_-]+")
COLOR_RE = re.compile(r"#[0-9A-Fa-f]{6}|[A-Za-z]+")


class ClipsError(Exception):
    """A problem that stops generation; the message names the file or clip."""


@dataclass(frozen=True)
class Clip:
    folder: str
    title: str
    colors: tuple
    name: str
    length: float
    story: str
    tone_hz: float

    @property
    def label(self):
        return f"{self.folder}/{self.name}"


# ---------------------------------------------------------------- clips.json

def load_clips(path):
    """Read and check clips.json; returns the clips in file order."""
    try:
        text = Path(path).read_text(encoding="utf-8")
    except OSError as e:
        raise ClipsError(f"{path}: cannot read: {e.strerror}") from None
    except UnicodeDecodeError as e:
        raise ClipsError(f"{path}: not UTF-8 (byte {e.start})") from None
    try:
        data = json.loads(text)
    except json.JSONDecodeError as e:
        raise ClipsError(f"{path}:{e.lineno}:{e.colno}: {e.msg}") from None

    def fail(where, what):
        raise ClipsError(f"{path}: {where}: {what}")

    def field(obj, where, key, kind, optional=False):
        if not isinstance(obj, dict):
            fail(where, "must be an object")
        if key not in obj:
            if optional:
                return None
            fail(where, f"missing '{key}'")
        value = obj[key]
        # bool is an int in Python; a length of true is still an error.
        if not isinstance(value, kind) or isinstance(value, bool):
            fail(f"{where}.{key}", f"must be {_kind_name(kind)}")
        return value

    def name_field(obj, where, key):
        value = field(obj, where, key, str)
        if not NAME_RE.fullmatch(value):
            fail(f"{where}.{key}", "only letters, digits, '_' and '-' are allowed")
        return value

    def text_field(obj, where, key, optional=False):
        value = field(obj, where, key, str, optional)
        if value is not None and not value.strip():
            fail(f"{where}.{key}", "must not be empty")
        return value

    episodes = field(data, "top level", "episodes", list)
    if not episodes:
        fail("episodes", "must list at least one episode")

    clips = []
    seen = {}
    for e, episode in enumerate(episodes):
        ewhere = f"episodes[{e}]"
        folder = name_field(episode, ewhere, "folder")
        title = text_field(episode, ewhere, "title")
        colors = field(episode, ewhere, "colors", list)
        if not 2 <= len(colors) <= 8:
            fail(f"{ewhere}.colors", "must list 2 to 8 colours")
        for c, color in enumerate(colors):
            if not isinstance(color, str) or not COLOR_RE.fullmatch(color):
                fail(f"{ewhere}.colors[{c}]", "must be '#rrggbb' or a colour name")
        entries = field(episode, ewhere, "clips", list)
        if not entries:
            fail(f"{ewhere}.clips", "must list at least one clip")

        names = set()
        failures = []
        for k, entry in enumerate(entries):
            where = f"{ewhere}.clips[{k}]"
            name = name_field(entry, where, "name")
            if name in seen:
                fail(f"{where}.name", f"'{name}' is already used at {seen[name]}")
            seen[name] = where
            names.add(name)
            length = field(entry, where, "length", (int, float))
            if not MIN_LENGTH <= length <= MAX_LENGTH:
                fail(f"{where}.length", f"must be from {MIN_LENGTH} to {MAX_LENGTH} seconds")
            story = text_field(entry, where, "story")
            if len(textwrap.wrap(story, STORY_WRAP)) > MAX_STORY_LINES:
                fail(f"{where}.story", f"too long to fit in {MAX_STORY_LINES} lines")
            question = field(entry, where, "question", dict, optional=True)
            if question is not None:
                failure = check_question(question, f"{where}.question", fail, field, text_field)
                if failure is not None:
                    failures.append((f"{where}.question.failure", failure))
            # Semitone steps from A3 give every clip its own pitch.
            tone = 220.0 * 2.0 ** (len(clips) / 12.0)
            clips.append(Clip(folder, title, tuple(colors), name, float(length), story, tone))
        for where, failure in failures:
            if failure not in names:
                fail(where, f"no clip '{failure}' in {folder}")
    return clips


def check_question(question, where, fail, field, text_field):
    """Checks a question; returns the name of its failure clip, if any."""
    text_field(question, where, "caption")
    kind = field(question, where, "kind", str)
    if kind == "typed":
        answers = field(question, where, "answers", list)
        if not answers or not all(isinstance(a, str) and a.strip() for a in answers):
            fail(f"{where}.answers", "must list one or more words")
        letters = field(question, where, "letters", int, optional=True)
        if letters is not None and any(len(a) != letters for a in answers):
            fail(f"{where}.answers", f"every answer must have {letters} letters")
    elif kind == "buttons":
        text_field(question, where, "right")
        text_field(question, where, "wrong")
        field(question, where, "failure", str)
    else:
        fail(f"{where}.kind", "must be 'typed' or 'buttons'")
    return field(question, where, "failure", str, optional=True)


def _kind_name(kind):
    if kind is str:
        return "a string"
    if kind is list:
        return "a list"
    if kind is dict:
        return "an object"
    if kind is int:
        return "a whole number"
    return "a number"


# ---------------------------------------------------------------- ffmpeg

def escape_filter_value(value):
    """Quotes a value for an option inside a filter graph.

    The option parser and then the graph parser each take one level of
    backslash escapes, so both levels are applied.
    """
    value = re.sub(r"([\\':])", r"\\\1", str(value))
    return re.sub(r"([\\'\[\],;])", r"\\\1", value)


def build_command(ffmpeg, clip, font, text_dir, temp_out):
    """The ffmpeg command line for one clip; text files go in text_dir."""
    lines = [("title", clip.title, 44, 60)]

    font_arg = escape_filter_value(font)
    chain = []
    for key, text, size, y in lines:
        # A text file keeps quotes, colons and percent signs out of the graph.
        text_file = Path(text_dir) / f"{key}.txt"
        text_file.write_text(text, encoding="utf-8")
        chain.append(
            f"drawtext=fontfile={font_arg}:textfile={escape_filter_value(text_file)}"
            f":expansion=none:fontsize={size}:fontcolor=white"
            f":borderw=3:bordercolor=black@0.7:x=(w-text_w)/2:y={y}"
        )

    length = f"{clip.length:g}"
    colors = ":".join(f"c{i}={c}" for i, c in enumerate(clip.colors))
    background = (
        f"gradients=s={WIDTH}x{HEIGHT}:r={FPS}:{colors}:n={len(clip.colors)}"
        f":seed={sum(map(ord, clip.name))}:speed=0.04:d={length}"
    )
    # A bar along the bottom fills up over the length of the clip.
    bar = f"color=c=white@0.85:s={WIDTH}x10:r={FPS}:d={length}"
    tone = f"sine=frequency={clip.tone_hz:.2f}:sample_rate=48000:duration={length}"
    fade_out = max(clip.length - 0.3, 0)
    # Sources sit inside the graph so one thread setting covers them all:
    # each ffmpeg runs on one core, and --jobs sets how many run at once.
    graph = (
        f"{background}[bg];{bar}[bar];"
        f"[bg][bar]overlay=x='-w+w*t/{length}':y=H-h:shortest=1,"
        + ",".join(chain)
        # The picture is drawn in RGB and stored as BT.709 limited-range YUV, which the file
        # says, so players convert it back with the same matrix.
        + ",format=rgb24,scale=out_color_matrix=bt709:out_range=tv,format=yuv420p[v];"
        f"{tone},afade=t=in:d=0.05,afade=t=out:st={fade_out:g}:d=0.3,"
        "aformat=channel_layouts=stereo[a]"
    )
    return [
        ffmpeg, "-nostdin", "-loglevel", "error", "-y",
        "-filter_complex_threads", "1", "-filter_complex", graph,
        "-map", "[v]", "-map", "[a]",
        "-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p",
        "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
        "-color_range", "tv",
        "-r", str(FPS), "-threads", "1",
        "-c:a", "aac", "-b:a", "128k",
        "-t", length, "-movflags", "+faststart", "-f", "mp4",
        str(temp_out),
    ]


# ---------------------------------------------------------------- subtitles

def vtt_time(seconds):
    millis = round(seconds * 1000)
    return f"{millis // 60000:02d}:{millis // 1000 % 60:02d}.{millis % 1000:03d}"


def vtt_text(text):
    """Cue text: one line, with the characters WebVTT reads as markup escaped."""
    text = " ".join(text.split())
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def subtitles(clip):
    """The clip's story line as a WebVTT file: one cue over the whole clip."""
    return (f"WEBVTT\n\n{vtt_time(0)} --> {vtt_time(clip.length)}\n"
            f"{vtt_text(clip.story)}\n")


def write_subtitles(clip, out_dir):
    """Writes the clip's .vtt when its text changed; returns an error message or None."""
    final = Path(out_dir) / clip.folder / f"{clip.name}.vtt"
    text = subtitles(clip)
    try:
        if final.is_file() and final.read_text(encoding="utf-8") == text:
            return None
        final.parent.mkdir(parents=True, exist_ok=True)
        temp = final.with_name(f".{clip.name}.vtt.tmp")
        temp.write_text(text, encoding="utf-8")
        os.replace(temp, final)
        return None
    except (OSError, UnicodeDecodeError) as e:
        return f"clip {clip.label}: {final}: {getattr(e, 'strerror', None) or e}"


class Runner:
    """Runs ffmpeg jobs and stops them all on interruption."""

    def __init__(self, ffmpeg, font, out_dir):
        self.ffmpeg = ffmpeg
        self.font = font
        self.out_dir = Path(out_dir)
        self.lock = threading.Lock()
        self.running = set()
        self.cancelled = False

    def make(self, clip):
        """Encodes one clip; returns an error message or None."""
        final = self.out_dir / clip.folder / f"{clip.name}.mp4"
        # The clip appears under its name only once complete.
        temp = final.with_name(f".{clip.name}.mp4.tmp")
        try:
            final.parent.mkdir(parents=True, exist_ok=True)
            with tempfile.TemporaryDirectory(prefix="make-clips-") as text_dir:
                command = build_command(self.ffmpeg, clip, self.font, text_dir, temp)
                with self.lock:
                    if self.cancelled:
                        return None
                    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL,
                                            stderr=subprocess.PIPE)
                    self.running.add(proc)
                try:
                    _, err = proc.communicate()
                finally:
                    with self.lock:
                        self.running.discard(proc)
            if self.cancelled:
                return None
            if proc.returncode != 0:
                detail = err.decode("utf-8", "replace").strip() or f"exit status {proc.returncode}"
                return f"ffmpeg failed on clip {clip.label}:\n{textwrap.indent(detail, '  ')}"
            os.replace(temp, final)
            return None
        except FileNotFoundError as e:
            if e.filename == self.ffmpeg:
                return f"clip {clip.label}: ffmpeg not found: install the Debian package ffmpeg"
            return f"clip {clip.label}: {e.filename}: {e.strerror}"
        except OSError as e:
            return f"clip {clip.label}: {e.filename or final}: {e.strerror}"
        finally:
            if temp.exists():
                temp.unlink()

    def cancel(self):
        with self.lock:
            self.cancelled = True
            for proc in self.running:
                proc.terminate()


def is_fresh(path, newer_than_ns):
    try:
        return path.stat().st_mtime_ns > newer_than_ns
    except FileNotFoundError:
        return False


def main(argv=None):
    parser = argparse.ArgumentParser(description="Generate the sample clips with ffmpeg.")
    parser.add_argument("--out", required=True, type=Path, help="folder to write the clips into")
    parser.add_argument("--json", type=Path, default=DEFAULT_JSON, help="clip list (default: %(default)s)")
    parser.add_argument("--font", type=Path, default=DEFAULT_FONT, help="font file for the text (default: %(default)s)")
    parser.add_argument("--jobs", type=int, default=4, help="ffmpeg processes at once (default: %(default)s)")
    args = parser.parse_args(argv)
    if args.jobs < 1:
        parser.error("--jobs must be at least 1")

    try:
        clips = load_clips(args.json)
        if not args.font.is_file():
            raise ClipsError(f"{args.font}: font file not found")
        ffmpeg = shutil.which("ffmpeg")
        if ffmpeg is None:
            raise ClipsError("ffmpeg not found: install the Debian package ffmpeg")
    except ClipsError as e:
        print(f"make-clips: {e}", file=sys.stderr)
        return 1

    inputs_ns = max(p.stat().st_mtime_ns for p in (args.json, args.font, Path(__file__)))
    todo = [c for c in clips
            if not is_fresh(args.out / c.folder / f"{c.name}.mp4", inputs_ns)]

    runner = Runner(ffmpeg, args.font.resolve(), args.out)
    # make and cmake stop a build with SIGTERM; treat it like Ctrl-C.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    errors = []
    pool = ThreadPoolExecutor(max_workers=args.jobs)
    try:
        for error in pool.map(runner.make, todo):
            if error:
                errors.append(error)
    except KeyboardInterrupt:
        runner.cancel()
        pool.shutdown(wait=True)
        print("make-clips: interrupted; finished clips are kept", file=sys.stderr)
        return 130
    pool.shutdown(wait=True)

    subtitle_errors = [e for e in (write_subtitles(c, args.out) for c in clips) if e]

    for error in errors + subtitle_errors:
        print(f"make-clips: {error}", file=sys.stderr)
    made = len(todo) - len(errors)
    print(f"make-clips: {made} made, {len(clips) - len(todo)} up to date, "
          f"{len(errors)} failed, in {args.out}")
    return 1 if errors or subtitle_errors else 0


if __name__ == "__main__":
    sys.exit(main())
