#!/usr/bin/env python3
"""Make the web font: the game's font cut to the characters the game draws, as WOFF2.

The characters are every one in the game's content, the example stories and the sources that
hold the text the game draws, with printable ASCII, Latin-1 and the common punctuation for typed
answers; text beyond them (a typed answer in another script) falls back to the system's font.
It needs Debian's fonttools (pyftsubset) and woff2 (woff2_compress).

    web-font.py --font content/fonts/DejaVuSans.ttf --out build-web/site/fonts/DejaVuSans.woff2
"""

import argparse
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# Where the text the game draws comes from.
TEXT_SOURCES = ["content", "examples", "game", "ads", "modal", "platform/frontend", "platform/ui"]
TEXT_SUFFIXES = {".json", ".vtt", ".cpp", ".h", ".txt"}
# What a typed answer is likely to hold: printable ASCII, Latin-1, dashes, quotes, ellipsis, euro.
TYPED = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x20AC, 0x20AC)]


def characters(root):
    seen = set()
    for folder in TEXT_SOURCES:
        for path in sorted((root / folder).rglob("*")):
            if path.is_file() and path.suffix in TEXT_SUFFIXES:
                seen.update(path.read_text(encoding="utf-8", errors="ignore"))
    for first, last in TYPED:
        seen.update(chr(c) for c in range(first, last + 1))
    return sorted(c for c in seen if ord(c) >= 0x20)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--root", default=ROOT, type=Path)
    args = parser.parse_args()
    tools = {name: shutil.which(name) for name in ("pyftsubset", "woff2_compress")}
    missing = [name for name, found in tools.items() if found is None]
    if missing:
        print(f"web-font: {', '.join(missing)} not found; install Debian's fonttools and woff2",
              file=sys.stderr)
        return 1
    unicodes = ",".join(f"U+{ord(c):04X}" for c in characters(args.root))
    args.out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        cut = Path(work) / (args.out.stem + ".ttf")
        for command in ([tools["pyftsubset"], str(args.font), f"--unicodes={unicodes}",
                         f"--output-file={cut}", "--layout-features=*", "--no-hinting"],
                        [tools["woff2_compress"], str(cut)]):
            done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  check=False)
            if done.returncode != 0:
                print(f"web-font: {args.font}: {done.stderr.strip() or 'failed'}", file=sys.stderr)
                return 1
        made = cut.with_suffix(".woff2")
        partial = args.out.with_name(args.out.name + ".partial")
        shutil.copyfile(made, partial)
        partial.replace(args.out)
    print(f"web-font: {args.out} ({args.out.stat().st_size // 1024} KB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
