#!/usr/bin/env python3
"""Playback benchmark: tapeplay against ffplay on one clip, then answers in windowed play.

In one run, on a private Xvfb display, with SDL's software renderer and its dummy sound driver:
  1. plays the same 720p 10-second H.264/AAC clip in tapeplay and in ffplay, taking turns, and
     compares CPU seconds, peak memory and the time from spawn to the first presented frame;
     then the same with a 1080p clip (--no-1080p skips it);
  2. plays episode 1 from the menu, answering its questions with key presses and typing sent
     by xdotool, and reads tapeplay's --metrics file for the time from each answer to the new
     clip's first frame and the longest interval between presented frames across the switch;
  3. plays episode 1 the same way again under a background load of one busy process per core,
     in a session of its own (--load-procs N, --load-answers N, --load-session; --no-load skips
     it).
With --clip-size L, episode 1's six clips are replaced by 180-second 1080p 6 Mbit/s clips made at
bench time, and the answers run is one pass of the episode, for the memory a pass takes against
the memory with its clips prepared.
Prints a table of every figure with its goal; --out FILE writes the same as JSON.

    bench/playback/run.py [--build DIR] [--runs N] [--answers N] [--no-1080p]
                          [--load-procs N] [--load-answers N] [--load-session own|bench]
                          [--no-load] [--clip-size L] [--out FILE]
"""

import argparse
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from xwatch import WindowWatch  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent.parent
CLIP_SECONDS, FPS = 10, 30
CLIP_SIZES = {"720p": (1280, 720), "1080p": (1920, 1080)}
# The game's window, where tapeplay shows every clip; ffplay is given the same, so that both
# draw the same pixels (its own default is the clip's size, which for 1080p skips the scaling).
WINDOW = (1280, 720)
DISPLAY_HZ = 60  # what SDL reports for Xvfb, whose modes give no refresh rate
NEEDED_TOOLS = {"ffmpeg": "ffmpeg", "ffprobe": "ffmpeg", "ffplay": "ffmpeg", "Xvfb": "xvfb",
                "xdotool": "xdotool"}


class BenchError(Exception):
    pass


def tools_present(prog, tools):
    """Whether every tool is installed; if not, says which packages to install."""
    missing = sorted({pkg for tool, pkg in tools.items() if shutil.which(tool) is None})
    if missing:
        print(f"{prog}: missing tools; install them with: sudo apt-get install {' '.join(missing)}",
              file=sys.stderr)
    return not missing


def run_main(prog, main):
    """Exits with main's status; a BenchError is one line on stderr and status 1."""
    try:
        sys.exit(main())
    except BenchError as e:
        print(f"{prog}: {e}", file=sys.stderr)
        sys.exit(1)


# --- the clip and the scenes -------------------------------------------------------------------

def make_clip(path, width, height):
    # A moving test picture with fine detail and a tone: a bitrate like real footage.
    subprocess.run(
        ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
         "-f", "lavfi", "-i", f"testsrc2=size={width}x{height}:rate={FPS}:duration={CLIP_SECONDS}",
         "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={CLIP_SECONDS}",
         "-c:v", "libx264", "-pix_fmt", "yuv420p", "-profile:v", "high", "-g", str(2 * FPS),
         "-c:a", "aac", "-b:a", "128k", "-movflags", "+faststart", str(path)],
        check=True)


# Episode 1's clips at size L: 180 s of 1080p at 6 Mbit/s, as long real clips are.
L_WIDTH, L_HEIGHT, L_BITRATE = 1920, 1080, "6M"


def make_l_clips(tmp, sample_clips, seconds):
    """A folder laid out as the clip folder with episode 1's clips at size L.

    One clip is encoded and linked under each clip name (every clip still opens and decodes on
    its own); the subtitle files are the sample's."""
    folder = tmp / "clips-L" / "tape1"
    folder.mkdir(parents=True)
    made = tmp / "clips-L" / "L.mp4"
    subprocess.run(
        ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
         "-f", "lavfi", "-i", f"testsrc2=size={L_WIDTH}x{L_HEIGHT}:rate={FPS}:duration={seconds}",
         "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}",
         "-ac", "2", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
         "-b:v", L_BITRATE, "-maxrate", L_BITRATE, "-bufsize", "12M", "-g", str(2 * FPS),
         "-c:a", "aac", "-b:a", "128k", "-movflags", "+faststart", str(made)],
        check=True)
    for clip in (sample_clips / "tape1").glob("*.mp4"):
        os.link(made, folder / clip.name)
        vtt = clip.with_suffix(".vtt")
        if vtt.exists():
            shutil.copy(vtt, folder / vtt.name)
    return folder.parent


def memory_mb(pid):
    """(resident now, peak resident) of a running process, in MB, from /proc."""
    fields = {}
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        key, _, value = line.partition(":")
        fields[key] = value.strip()
    kb = lambda key: int(fields[key].split()[0]) / 1024.0  # noqa: E731
    return kb("VmRSS"), kb("VmHWM")


def frame_count(path):
    out = subprocess.run(
        ["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=nb_frames",
         "-of", "csv=p=0", str(path)], check=True, capture_output=True, text=True).stdout.strip()
    if not out.isdigit():
        raise BenchError(f"{path}: ffprobe gives no frame count ({out!r})")
    return int(out)


def clip_object(name, clip, play, active=True):
    return {"name": name, "active": active,
            "components": [{"type": "VideoPlayer", "clip": clip, "playOnAwake": play}]}


def write_scenes(tmp, content, clip, tag):
    """The one-clip scene, and the same with every clip of episode 1 opened beside it; their paths
    and the number of episode 1's clips."""
    one = {"name": "bench", "objects": [clip_object("Clip", clip.name, True)]}
    scenes = (tmp / f"one-clip-{tag}.json", tmp / f"prepared-{tag}.json")
    scenes[0].write_text(json.dumps(one))
    episode = json.loads((content / "scenes" / "episode1.json").read_text())
    prepared = [clip_object(o["name"], c["clip"], False, active=False)
                for o in episode["objects"] for c in o.get("components", [])
                if c.get("type") == "VideoPlayer"]
    if len(prepared) < 2:
        raise BenchError(f"{content}/scenes/episode1.json: no clips found")
    scene = {"name": "bench-prepared", "objects": [clip_object("Clip", clip.name, True)] + prepared}
    scenes[1].write_text(json.dumps(scene))
    return scenes, len(prepared)


# --- processes ---------------------------------------------------------------------------------

def start_xvfb(log):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24",
                             "-nolisten", "tcp"], pass_fds=(write,), stdout=log, stderr=log)
    os.close(write)
    number = b""
    deadline = time.monotonic() + 10
    while not number.endswith(b"\n"):
        if time.monotonic() > deadline or xvfb.poll() is not None:
            xvfb.kill()
            raise BenchError("Xvfb did not start (see its log in the temp folder)")
        ready, _, _ = select.select([read], [], [], 0.1)
        if ready:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def finish(xvfb, tmp, keep):
    """Stops Xvfb, and removes the temp folder unless it is to be kept."""
    if xvfb is not None:
        xvfb.terminate()
        xvfb.wait()
    if keep:
        print(f"temp folder: {tmp}")
    else:
        shutil.rmtree(tmp, ignore_errors=True)


def player_env(display):
    env = dict(os.environ)
    env.update({"DISPLAY": display, "SDL_RENDER_DRIVER": "software", "SDL_AUDIODRIVER": "dummy",
                "SDL_FRAMEBUFFER_ACCELERATION": "0"})
    env.pop("WAYLAND_DISPLAY", None)
    return env


def spawn(argv, env, log, session=False):
    """(pid, monotonic time just before the spawn); `session`: in a session of its own."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, "/dev/null", os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, str(log), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
               (os.POSIX_SPAWN_DUP2, 1, 2)]
    t0 = time.monotonic()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=actions, setsid=session)
    return pid, t0


def wait_child(pid, timeout, should_stop=None):
    """Waits for the child, sending SIGTERM once should_stop() says so; (exit status, rusage)."""
    deadline = time.monotonic() + timeout
    termed = False
    while True:
        got, status, usage = os.wait4(pid, os.WNOHANG)
        if got == pid:
            return status, usage
        if time.monotonic() > deadline:
            os.kill(pid, signal.SIGKILL)
            os.wait4(pid, 0)
            raise BenchError(f"process {pid} did not finish within {timeout} s")
        if not termed and should_stop is not None and should_stop():
            os.kill(pid, signal.SIGTERM)
            termed = True
        time.sleep(0.01)


class MetricsTail:
    """Reads a --metrics file while it grows; times are put on this process's monotonic clock."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.zero = None
        self.lines = []

    def poll(self):
        try:
            with open(self.path) as f:
                f.seek(self.offset)
                data = f.read()
                self.offset = f.tell()
        except FileNotFoundError:
            return []
        data = self.partial + data
        rows = data.split("\n")
        self.partial = rows.pop()
        fresh = []
        for row in rows:
            if not row:
                continue
            j = json.loads(row)
            if j["type"] == "start":
                self.zero = j["monotonic"]
                continue
            j["t"] = self.zero + j["wall"] if self.zero is not None else None
            self.lines.append(j)
            fresh.append(j)
        return fresh

    def frames(self):
        return [j for j in self.lines if j["type"] == "frame"]


def tapeplay_cmd(args, scene, clips, metrics, extra=()):
    cmd = [str(args.tapeplay), "--content", str(args.content), "--clips", str(clips),
           "--metrics", str(metrics)]
    if scene is not None:
        cmd += ["--scene", str(scene)]
    return cmd + list(extra)


def usage_of(status, usage, name, log):
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        tail = Path(log).read_text(errors="replace")[-600:]
        raise BenchError(f"{name} failed ({status:#x}); its output ends:\n{tail}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


# --- the one-clip runs -------------------------------------------------------------------------

def play_clip(args, env, tmp, scene, last_frame, tag, seconds):
    """Plays the scene's clip "Clip" until its last frame shows; (metrics, spawn time, cpu, rss)."""
    metrics = tmp / f"metrics-{tag}.jsonl"
    log = tmp / f"tapeplay-{tag}.log"
    tail = MetricsTail(metrics)

    def done():
        tail.poll()
        return any(f["clip"] == "Clip" and f["frame"] >= last_frame for f in tail.frames())

    pid, t0 = spawn(tapeplay_cmd(args, scene, tmp, metrics), env, log)
    status, usage = wait_child(pid, seconds + 30, done)
    cpu, rss = usage_of(status, usage, "tapeplay", log)
    tail.poll()
    return tail, t0, cpu, rss


def run_tapeplay_clip(args, env, watch, tmp, scene, last_frame, tag):
    tail, t0, cpu, rss = play_clip(args, env, tmp, scene, last_frame, tag, CLIP_SECONDS)
    frames = tail.frames()
    if not frames or tail.zero is None:
        raise BenchError(f"{tail.path}: no frames")
    mapped, painted = watch.first_paint_after(t0)
    return {"cpu_s": cpu, "maxrss_mb": rss,
            "first_frame_ms": (frames[0]["t"] - t0) * 1000,
            "load_ms": (tail.zero - t0) * 1000,
            "main_to_first_frame_ms": frames[0]["wall"] * 1000,
            "first_paint_ms": (painted - t0) * 1000 if painted else None,
            "frames_presented": len({f["frame"] for f in frames if f["clip"] == "Clip"})}


def run_ffplay_clip(args, env, watch, tmp, clip, tag):
    log = tmp / f"ffplay-{tag}.log"
    pid, t0 = spawn([args.ffplay, "-hide_banner", "-nostats", "-loglevel", "error", "-autoexit",
                     "-x", str(WINDOW[0]), "-y", str(WINDOW[1]), str(clip)], env, log)
    status, usage = wait_child(pid, CLIP_SECONDS + 30)
    cpu, rss = usage_of(status, usage, "ffplay", log)
    mapped, painted = watch.first_paint_after(t0)
    return {"cpu_s": cpu, "maxrss_mb": rss,
            "first_paint_ms": (painted - t0) * 1000 if painted else None,
            "mapped_ms": (mapped - t0) * 1000 if mapped else None}


def compare_clip(args, env, watch, tmp, size):
    """--runs rounds of the size's clip in tapeplay, in ffplay and in tapeplay with episode 1
    prepared; (the runs by kind, the number of episode 1's clips)."""
    clip = tmp / f"bench-{size}.mp4"
    make_clip(clip, *CLIP_SIZES[size])
    last_frame = frame_count(clip) - 1
    (one, prepared), episode_clips = write_scenes(tmp, args.content, clip, size)
    runs = {"tapeplay": [], "ffplay": [], "prepared": []}
    for i in range(args.runs):
        print(f"{size} run {i + 1}/{args.runs}: tapeplay, ffplay, tapeplay with episode 1 prepared",
              flush=True)
        runs["tapeplay"].append(run_tapeplay_clip(args, env, watch, tmp, one, last_frame, f"{size}-one-{i}"))
        runs["ffplay"].append(run_ffplay_clip(args, env, watch, tmp, clip, f"{size}-{i}"))
        runs["prepared"].append(run_tapeplay_clip(args, env, watch, tmp, prepared, last_frame,
                                                  f"{size}-prepared-{i}"))
    return runs, episode_clips


# --- answers in windowed play ------------------------------------------------------------------

class Driver:
    """Plays episode 1 from the menu with key presses and typing sent by xdotool."""

    def __init__(self, tail, display, clip_frames, pid, log):
        self.tail = tail
        self.pid = pid
        self.log = log
        self.env = dict(os.environ, DISPLAY=display)
        self.frames = clip_frames
        self.window = None
        self.answers = []  # {"expect", "sent"}
        self.menu_picks = []
        self.memory = {}  # MB, sampled in the first pass

    def xdotool(self, *words):
        subprocess.run(["xdotool", *words], env=self.env, check=True, capture_output=True)

    def check_alive(self):
        got, status = os.waitpid(self.pid, os.WNOHANG)
        if got == self.pid:
            self.pid = None
            tail = Path(self.log).read_text(errors="replace")[-600:]
            raise BenchError(f"tapeplay ended ({status:#x}) during play; its output ends:\n{tail}")

    def find_window(self, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.check_alive()
            r = subprocess.run(["xdotool", "search", "--name", "^tapeplay$"], env=self.env,
                               capture_output=True, text=True)
            if r.returncode == 0 and r.stdout.split():
                self.window = r.stdout.split()[0]
                self.xdotool("windowfocus", "--sync", self.window)
                return
            time.sleep(0.05)
        raise BenchError("the tapeplay window did not appear")

    def wait_for(self, test, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.check_alive()
            self.tail.poll()
            hit = test()
            if hit:
                return hit
            time.sleep(0.005)
        raise BenchError(f"timed out waiting for {what}")

    def latest(self):
        frames = self.tail.frames()
        return frames[-1] if frames else None

    def playing(self, clip, from_frame, since):
        def test():
            for f in reversed(self.tail.frames()):
                if f["t"] < since:
                    return None
                if f["clip"] == clip and f["frame"] >= from_frame:
                    return f
            return None
        return test

    def started(self, clip, since):
        def test():
            for f in self.tail.frames():
                if f["t"] >= since and f["clip"] == clip and f["frame"] == 0:
                    return f
            return None
        return test

    def wait_end(self, clip, since):
        # The clip ends one frame after its last; the answer panel shows in that frame.
        self.wait_for(self.playing(clip, self.frames[clip] - 2, since),
                      30 + self.frames[clip] / FPS, f"the end of {clip}")
        time.sleep(0.3)

    def act(self, action):
        kind, value = action
        if kind == "key":
            self.xdotool("key", value)
        else:
            for _ in range(8):
                self.xdotool("key", "BackSpace")
            self.xdotool("type", "--delay", "15", value)
            self.xdotool("key", "Return")

    def answer(self, action, expect, counted=True):
        """Sends the answer until the expected clip starts; returns that clip's first frame."""
        for attempt in range(3):
            sent = time.monotonic()
            self.act(action)
            try:
                first = self.wait_for(self.started(expect, sent), 3, f"{expect} after {action}")
            except BenchError:
                if attempt == 2:
                    raise
                continue
            (self.answers if counted else self.menu_picks).append(
                {"expect": expect, "sent": sent, "action": action, "first": first})
            return first
        raise AssertionError("unreachable")

    def play_episode(self, limit):
        """One pass through episode 1 from the menu: six answers, two while a clip plays."""
        first = self.answer(("key", "1"), "Tape1Scene1", counted=False)
        sample = not self.memory
        if sample:
            # Two seconds into the first clip: every clip of the episode is prepared.
            self.wait_for(self.playing("Tape1Scene1", 2 * FPS, first["t"]), 30, "Tape1Scene1 playing")
            self.memory["prepared_rss_mb"], self.memory["prepared_peak_mb"] = memory_mb(self.pid)
        steps = [
            ("end", "Tape1Scene1", ("text", "yes"), "Tape1Scene2"),
            ("end", "Tape1Scene2", ("key", "2"), "Tape1Scene2Failed2"),
            ("end", "Tape1Scene2Failed2", ("key", "2"), "Tape1Scene2Failed2"),  # plays it again
            ("mid", "Tape1Scene2Failed2", ("key", "1"), "Tape1Scene3"),
            ("end", "Tape1Scene3", ("text", "pears"), "Tape1Scene3Falied1"),
            ("mid", "Tape1Scene3Falied1", ("text", "apple"), "Tape1End"),
        ]
        since = first["t"]
        for when, clip, action, expect in steps:
            if len(self.answers) >= limit:
                return False
            if when == "end":
                self.wait_end(clip, since)
            else:
                self.wait_for(self.playing(clip, FPS // 2, since), 10, f"{clip} playing")
            since = self.answer(action, expect)["t"]
        self.wait_end("Tape1End", since)
        if sample:
            self.memory["pass_end_rss_mb"], self.memory["pass_peak_mb"] = memory_mb(self.pid)
        return True


def run_answers(args, env, tmp, display, limit, tag):
    clips = {p.stem: frame_count(p) for p in (args.clips / "tape1").glob("*.mp4")}
    ads = tmp / "no-ads.json"
    # The game's own ad config with no fill, so nothing stands between the clips and the answers.
    config = json.loads((args.content / "ads.json").read_text())
    for network in config.values():
        network["fill"] = 0
        for unit in network.get("units", {}).values():
            unit["fill"] = 0
    ads.write_text(json.dumps(config))
    metrics = tmp / f"metrics-answers-{tag}.jsonl"
    log = tmp / f"tapeplay-answers-{tag}.log"
    tail = MetricsTail(metrics)
    pid, _ = spawn(tapeplay_cmd(args, None, args.clips, metrics, ["--ads-config", str(ads)]), env, log)
    driver = Driver(tail, display, clips, pid, log)
    try:
        driver.find_window()
        # The splash hands over to the menu after six seconds of game time.
        driver.wait_for(lambda: (f := driver.latest()) is not None and f["game"] >= 6.0, 30, "the menu")
        time.sleep(0.2)
        while driver.play_episode(limit):
            pass
    finally:
        if driver.pid is not None:
            os.kill(pid, signal.SIGTERM)
            wait_child(pid, 10)
    tail.poll()
    return analyse_answers(tail, driver)


def analyse_answers(tail, driver):
    lines = tail.lines
    frames = [j for j in lines if j["type"] == "frame"]
    interval = 1.0 / FPS
    latencies, gaps, tick_gaps, details = [], [], [], []
    for a in driver.answers:
        first = a["first"]
        # The answer is the last press or submit the player read before the new clip's frame.
        inputs = [j for j in lines if j["type"] == "input" and j["kind"] in ("key", "submit")
                  and a["sent"] - 0.05 <= j["t"] <= first["t"]]
        if not inputs:
            raise BenchError(f"no input line for the answer that started {a['expect']}")
        answer = inputs[-1]
        latency = first["t"] - answer["t"]
        k = frames.index(first)
        before = [f for f in frames[:k] if f["t"] <= answer["t"]]
        # A picture still moving before the answer must keep its pace into the new clip; one
        # standing still (its clip over) is due again only from the answer.
        start = answer["t"]
        if before and before[-1]["clip"] and answer["t"] - before[-1]["t"] <= 2 * interval:
            moving = [f for f in frames[:k] if f["clip"] == before[-1]["clip"]]
            if len(moving) >= 2 and moving[-1]["frame"] != moving[-2]["frame"]:
                start = before[-1]["t"]
        after = frames[k:k + 11]
        times = [start] + [f["t"] for f in after]
        longest = max(b - c for b, c in zip(times[1:], times[:-1]))
        # The same on the loop's ticks (each frame's game time), free of drawing time.
        ticks = ([before[-1]["game"]] if start != answer["t"] else []) + [f["game"] for f in after]
        if len(ticks) >= 2:
            tick_gaps.append(max(b - c for b, c in zip(ticks[1:], ticks[:-1])) * 1000)
        latencies.append(latency * 1000)
        gaps.append(longest * 1000)
        details.append({"clip": a["expect"], "answer": a["action"][1], "latency_ms": latency * 1000,
                        "longest_interval_ms": longest * 1000, "mid_clip": start != answer["t"]})
    # Steady playback for comparison: intervals between new frames of one clip, past its start.
    steady = []
    for prev, cur in zip(frames, frames[1:]):
        if cur["clip"] and cur["clip"] == prev["clip"] and cur["frame"] == prev["frame"] + 1 \
                and cur["frame"] > 10:
            steady.append((cur["t"] - prev["t"]) * 1000)
    menu = [(m["first"]["t"] - m["sent"]) * 1000 for m in driver.menu_picks]
    return {"answers": len(latencies), "latency_ms": latencies, "longest_interval_ms": gaps,
            "memory": driver.memory,
            "longest_tick_interval_ms": tick_gaps,
            "details": details, "steady_interval_ms": steady, "menu_to_episode_ms": menu}


# --- a known background load -------------------------------------------------------------------

# One process per core of pure arithmetic, so each keeps a core busy without touching memory or
# files, under a launcher that reaps them and reports the CPU they took. Each ends by itself once
# its launcher is gone, and the launcher once the bench is.
LOAD_CODE = """
import os, signal, sys, time
bench, count, report = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
launcher = os.getpid()
children = []
for _ in range(count):
    pid = os.fork()
    if pid == 0:
        x = 0
        while os.getppid() == launcher:
            for i in range(100000):
                x = (x * 31 + i) % 1000003
        os._exit(0)
    children.append(pid)
stop = []
signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
while not stop and os.getppid() == bench:
    time.sleep(0.05)
cpu = 0.0
for pid in children:
    os.kill(pid, signal.SIGKILL)
for pid in children:
    cpu += sum(os.wait4(pid, 0)[2][:2])
with open(report, "w") as f:
    f.write(repr(cpu))
"""


def start_load(count, tmp, own_session):
    """count busy processes at normal priority, in a session of their own (as a job started
    from another terminal is) unless told otherwise; what stop_load takes."""
    report = tmp / "load-cpu.txt"
    pid, t0 = spawn([sys.executable, "-c", LOAD_CODE, str(os.getpid()), str(count), str(report)],
                    os.environ, os.devnull, session=own_session)
    return {"pid": pid, "t0": t0, "report": report}


def stop_load(load):
    """Stops and reaps the load; (CPU seconds it took, wall seconds it ran)."""
    os.kill(load["pid"], signal.SIGTERM)
    os.wait4(load["pid"], 0)
    seconds = time.monotonic() - load["t0"]
    try:
        cpu = float(load["report"].read_text())
    except (OSError, ValueError):
        cpu = 0.0
    return cpu, seconds


def run_under_load(args, env, tmp, display):
    """The answers run again while the load runs, with the load and the load average it saw."""
    procs = start_load(args.load_procs, tmp, args.load_session == "own")
    try:
        start = os.getloadavg()
        answers = run_answers(args, env, tmp, display, args.load_answers, "load")
        end = os.getloadavg()
    finally:
        cpu, seconds = stop_load(procs)
    answers["load"] = {"procs": args.load_procs, "session": args.load_session,
                       "loadavg_start": start, "loadavg_end": end,
                       "cpu_s": cpu, "seconds": seconds}
    return answers


# --- figures -----------------------------------------------------------------------------------

def percentile(values, p):
    s = sorted(values)
    if not s:
        return None
    rank = max(0, min(len(s) - 1, int(round(p / 100 * len(s) + 0.5)) - 1))
    return s[rank]


def figure(rows, name, value, unit, goal=None, ok=None):
    rows.append({"figure": name, "value": value, "unit": unit, "goal": goal,
                 "pass": ok if goal is not None else None})


def median_of(runs, key):
    return statistics.median(r[key] for r in runs if r[key] is not None)


def clip_figures(rows, runs, episode_clips, size=None):
    """The one-clip comparison; at a size other than the first the names carry it."""
    at = f" ({size})" if size else ""
    tape, ff, prepared = runs["tapeplay"], runs["ffplay"], runs["prepared"]
    cpu_t, cpu_f = median_of(tape, "cpu_s"), median_of(ff, "cpu_s")
    figure(rows, f"cpu tapeplay (one clip){at}", cpu_t, "s")
    figure(rows, f"cpu ffplay{at}", cpu_f, "s")
    figure(rows, f"cpu ratio tapeplay/ffplay{at}", cpu_t / cpu_f, "", "<= 0.5", cpu_t / cpu_f <= 0.5)
    rss_one, rss_prep = median_of(tape, "maxrss_mb"), median_of(prepared, "maxrss_mb")
    rss_f = median_of(ff, "maxrss_mb")
    figure(rows, f"peak memory tapeplay (one clip){at}", rss_one, "MB")
    figure(rows, f"peak memory tapeplay (+{episode_clips} episode 1 clips){at}", rss_prep, "MB")
    figure(rows, f"peak memory ffplay{at}", rss_f, "MB")
    figure(rows, f"peak memory ratio prepared/ffplay{at}", rss_prep / rss_f, "", "<= 0.6",
           rss_prep / rss_f <= 0.6)
    figure(rows, f"cpu tapeplay (episode 1 prepared){at}", median_of(prepared, "cpu_s"), "s")
    first_t = median_of(tape, "first_frame_ms")
    # The first frame's goal is the 720p clip's; at 1080p the figure shows what the size adds.
    if size:
        figure(rows, f"first frame tapeplay (spawn to metrics){at}", first_t, "ms")
    else:
        figure(rows, "first frame tapeplay (spawn to metrics)", first_t, "ms", "<= 120", first_t <= 120)
        figure(rows, "  of which: spawn to static init", median_of(tape, "load_ms"), "ms")
        figure(rows, "  of which: static init to first frame", median_of(tape, "main_to_first_frame_ms"),
               "ms")
    paint_t, paint_f = median_of(tape, "first_paint_ms"), median_of(ff, "first_paint_ms")
    figure(rows, f"first paint tapeplay (spawn to X damage){at}", paint_t, "ms")
    figure(rows, f"first paint ffplay (spawn to X damage){at}", paint_f, "ms")
    figure(rows, f"first paint ratio tapeplay/ffplay{at}", paint_t / paint_f, "", "<= 0.5",
           paint_t / paint_f <= 0.5)
    return rss_prep


SWITCH_LIMIT_MS = 1000.0 / FPS  # a switch keeps the clip's own frame interval


def within_switch_limit(ms):
    # To the microsecond: frames shown on the display's refreshes are two refreshes apart, which
    # differs from the clip's interval only in the last bits of the times' doubles.
    return round(ms, 3) <= round(SWITCH_LIMIT_MS, 3)


def held_switches(answers):
    # A picture held for one more display frame shows as an interval longer by a whole display
    # frame; the drawing time's variation moves a present by a few milliseconds only.
    return sum(1 for g in answers["longest_interval_ms"] if g > SWITCH_LIMIT_MS + 1000.0 / DISPLAY_HZ / 2)


def answer_figures(rows, answers, limit, rss_prep):
    lat = answers["latency_ms"]
    figure(rows, "answers", answers["answers"], "", f">= {limit}", answers["answers"] >= limit)
    figure(rows, "answer to new clip p50", percentile(lat, 50), "ms")
    p99 = percentile(lat, 99)
    figure(rows, "answer to new clip p99", p99, "ms", "< 16.7", p99 < 16.7)
    figure(rows, "answer to new clip max", max(lat), "ms")
    longest = max(answers["longest_interval_ms"])
    figure(rows, "longest frame interval across a switch", longest, "ms", f"<= {SWITCH_LIMIT_MS:.1f}",
           within_switch_limit(longest))
    held = held_switches(answers)
    figure(rows, "switches holding a picture an extra display frame", held, "", "0", held == 0)
    figure(rows, "  longest interval across a switch, loop ticks", max(answers["longest_tick_interval_ms"]), "ms")
    figure(rows, "frame interval, steady playback p50", percentile(answers["steady_interval_ms"], 50), "ms")
    figure(rows, "frame interval, steady playback max", max(answers["steady_interval_ms"]), "ms")
    mem = answers["memory"]
    if "pass_peak_mb" in mem:
        # The episode opens only its first clip and what can follow it, so the figure with every
        # clip of episode 1 prepared is the prepared run's.
        figure(rows, "memory in episode 1 at its start (peak)", mem["prepared_peak_mb"], "MB")
        figure(rows, "memory at the end of a pass of episode 1", mem["pass_end_rss_mb"], "MB")
        ratio = mem["pass_peak_mb"] / rss_prep
        figure(rows, "peak memory over a pass of episode 1", mem["pass_peak_mb"], "MB")
        figure(rows, "peak memory ratio pass/every clip prepared", ratio, "", "<= 1.2", ratio <= 1.2)
    if answers["menu_to_episode_ms"]:
        figure(rows, "menu pick to episode's first frame p50",
               percentile(answers["menu_to_episode_ms"], 50), "ms")


def load_figures(rows, answers, limit):
    load = answers["load"]
    figure(rows, "busy processes of the load", load["procs"], "")
    # The load average follows the load over a minute or so: the start shows the machine before it.
    figure(rows, "load average (1 min) at the start under load", load["loadavg_start"][0], "")
    figure(rows, "load average (1 min) at the end under load", load["loadavg_end"][0], "")
    figure(rows, "cores the load kept busy", load["cpu_s"] / load["seconds"], "")
    n = answers["answers"]
    figure(rows, "answers under load", n, "", f">= {limit}", n >= limit)
    figure(rows, "answer to new clip p99 under load", percentile(answers["latency_ms"], 99), "ms")
    figure(rows, "longest frame interval across a switch under load", max(answers["longest_interval_ms"]),
           "ms")
    held = held_switches(answers)
    figure(rows, "switches holding a picture an extra display frame under load", held, "")
    per_100 = held * 100 / n
    if load.get("session", "own") == "own":
        figure(rows, "held switches per 100 under load", per_100, "", "<= 1", per_100 <= 1)
    else:
        figure(rows, "held switches per 100 under load in the bench's session", per_100, "")


def print_table(rows):
    width = max(len(r["figure"]) for r in rows)
    print(f"\n{'figure':<{width}}  {'value':>10}  {'goal':<24} result")
    for r in rows:
        v = "-" if r["value"] is None else f"{r['value']:.3f}" if isinstance(r["value"], float) \
            else str(r["value"])
        res = "" if r["pass"] is None else "pass" if r["pass"] else "FAIL"
        print(f"{r['figure']:<{width}}  {v:>10} {r['unit']:<6}{r['goal'] or '':<20} {res}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=ROOT / "build", help="build folder (default: build)")
    parser.add_argument("--tapeplay", type=Path, help="the player (default: BUILD/bin/tapeplay)")
    parser.add_argument("--clips", type=Path, help="episode clips (default: BUILD/clips)")
    parser.add_argument("--content", type=Path, default=ROOT / "content")
    parser.add_argument("--ffplay", default="ffplay")
    parser.add_argument("--runs", type=int, default=3, help="plays of the clip by each player")
    parser.add_argument("--no-1080p", dest="hd", action="store_false",
                        help="skip the one-clip comparison with the 1080p clip")
    parser.add_argument("--answers", type=int, help="answers in windowed play (default 100; "
                        "one pass of six with --clip-size L)")
    parser.add_argument("--load-procs", type=int, default=os.cpu_count(),
                        help="busy processes of the background load (default: one per core, %(default)s)")
    parser.add_argument("--load-answers", type=int, help="answers under load (default: --answers)")
    parser.add_argument("--load-session", choices=("own", "bench"), default="own",
                        help="the load in a session of its own, as a job started from another "
                        "terminal (default), or in the bench's, sharing the CPU with the "
                        "player's threads one for one")
    parser.add_argument("--no-load", dest="load", action="store_false",
                        help="skip the answers run under load")
    parser.add_argument("--clip-size", choices=("sample", "L"), default="sample",
                        help="episode 1's clips: the build's samples, or L (1080p, 6 Mbit/s)")
    parser.add_argument("--clip-seconds", type=int, default=180, help="length of the L clips")
    parser.add_argument("--out", type=Path, help="write the figures as JSON to this file")
    parser.add_argument("--keep", action="store_true", help="keep the temp folder and print it")
    args = parser.parse_args()
    args.tapeplay = (args.tapeplay or args.build / "bin" / "tapeplay").resolve()
    args.clips = (args.clips or args.build / "clips").resolve()
    args.content = args.content.resolve()
    args.ffplay = shutil.which(args.ffplay) or args.ffplay
    if args.answers is None:
        args.answers = 6 if args.clip_size == "L" else 100
    if args.load_answers is None:
        args.load_answers = args.answers
    if args.load and (args.load_procs < 1 or args.load_answers < 1):
        parser.error("--load-procs and --load-answers take 1 or more (--no-load skips the run)")

    if not tools_present("run.py", NEEDED_TOOLS):
        return 2
    for path, what in ((args.tapeplay, "the player"), (args.clips / "tape1", "the episode clips")):
        if not path.exists():
            print(f"run.py: {path}: {what} not found (build first, or see --help)", file=sys.stderr)
            return 2

    tmp = Path(tempfile.mkdtemp(prefix="tapeplay-bench-"))
    xvfb = watch = None
    hd = loaded = None
    try:
        if args.clip_size == "L":
            print(f"making episode 1's clips at size L ({args.clip_seconds} s)", flush=True)
            args.clips = make_l_clips(tmp, args.clips, args.clip_seconds)
        (tmp / "tape1").symlink_to(args.clips / "tape1")
        xvfb, display = start_xvfb(open(tmp / "xvfb.log", "w"))
        env = player_env(display)
        watch = WindowWatch(display)

        runs, episode_clips = compare_clip(args, env, watch, tmp, "720p")
        if args.hd:
            hd, _ = compare_clip(args, env, watch, tmp, "1080p")
        print(f"answers: {args.answers} in windowed play of episode 1", flush=True)
        answers = run_answers(args, env, tmp, display, args.answers, "quiet")
        if args.load:
            print(f"answers under load: {args.load_answers} in windowed play of episode 1, "
                  f"{args.load_procs} busy processes beside it", flush=True)
            loaded = run_under_load(args, env, tmp, display)
    finally:
        if watch is not None:
            watch.close()
        finish(xvfb, tmp, args.keep)

    rows = []
    rss_prep = clip_figures(rows, runs, episode_clips)
    if hd is not None:
        clip_figures(rows, hd, episode_clips, "1080p")
    answer_figures(rows, answers, args.answers, rss_prep)
    if loaded is not None:
        load_figures(rows, loaded, args.load_answers)
    print_table(rows)
    if args.out:
        args.out.write_text(json.dumps({"figures": rows, "runs": runs, "runs_1080p": hd,
                                        "answers": answers, "answers_under_load": loaded}, indent=1))
    return 0 if all(r["pass"] is not False for r in rows) else 1


if __name__ == "__main__":
    run_main("run.py", main)
