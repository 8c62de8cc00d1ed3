#!/usr/bin/env python3
"""The whole program with many application bundles whose icons hold a long
text chunk beside a small picture, against the same run with plain icons:

    bench/bundle_icons.py [BUILD_DIR] [--rounds N] [--bundles N]

Each run starts the program (built with the tests, whose driver closes the
chooser at once) on one document that no installed version opened: the
chooser lists every bundle with its icon, and the document icons are drawn
for the desktop from the newest bundle's. The icons are 16-pixel PNG
images, plain or with a 12 MiB text chunk, half of them inside an .icns.
For each, the program's time from start to exit and its peak resident
memory (the kernel's high-water mark), without a limit of the address
space and under one of 1 GiB (`ulimit -v 1048576`). Goal: the run with the
long texts ends normally with the chooser shown and peaks at most 15 MB
per bundle above the run with plain icons (each icon file is still read
whole, up to its cap of 16 MiB, one at a time: the run as a whole peaks
about two such files above). Medians of the rounds (the highest peak).
Exits with 1 when a goal is missed. The bundles are made in a temporary
folder, each icon a link to one file, and removed at the end.
"""

import argparse
import os
import shutil
import statistics
import struct
import sys
import tempfile
import zlib

import whole_program

MIB = 1024 * 1024
ICON_PLIST = "\n<key>CFBundleIconFile</key><string>ai</string>"
DOCUMENT = (b"%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 17.0\n"
            b"%%AI8_CreatorVersion: 17.0.0\n%%EOF\n")


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(text_bytes):
    rows = (b"\0" + b"\xc8\x1e\x28" * 16) * 16
    extra = chunk(b"tEXt", b"Comment\0" + b"a" * (text_bytes - 8)) if text_bytes else b""
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0))
            + extra + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def icns(image):
    block = b"icp4" + struct.pack(">I", len(image) + 8) + image
    return b"icns" + struct.pack(">I", len(block) + 8) + block


def make_apps(folder, count, text_bytes):
    image = png(text_bytes)
    files = {"plain": image, "wrapped": icns(image)}
    os.makedirs(folder)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    for i in range(count):
        contents = whole_program.stand_in_bundle(folder, f"Adobe Illustrator {i}", f"28.{i}.0",
                                                 ICON_PLIST)
        resources = os.path.join(contents, "Resources")
        os.makedirs(resources)
        os.link(os.path.join(folder, "plain" if i % 2 else "wrapped"),
                os.path.join(resources, "ai.icns"))
        for name in ("ai_ai_primary.icns", "ai_eps.icns"):
            os.link(os.path.join(folder, "wrapped"), os.path.join(resources, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--bundles", type=int, default=48)
    args = parser.parse_args()

    program = whole_program.program(args.build)
    automation = whole_program.automation(args.build)

    work = tempfile.mkdtemp(prefix="tavi-bundle-icons-")
    try:
        document = os.path.join(work, "old.ai")
        with open(document, "wb") as f:
            f.write(DOCUMENT)
        kinds = (("plain icons", 0), ("12 MiB of text", 12 * MIB))
        for label, text_bytes in kinds:
            make_apps(os.path.join(work, label), args.bundles, text_bytes)

        missed = False
        print(f"{args.bundles} bundles, {args.rounds} rounds: medians, highest peak")
        print("| Icons | Address space | Run (s) | Peak (MB) | Beyond plain (MB) | Per bundle (MB) "
              "| Goal |")
        print("|---|---|---:|---:|---:|---:|---|")
        for space_label, space in (("unlimited", 0), ("1 GiB", 1 << 30)):
            base_peak = None
            for label, _ in kinds:
                times, peaks, shown = [], [], True
                for round_ in range(args.rounds):
                    # A data folder of its own for each run: each draws the
                    # document icons anew.
                    run_folder = os.path.join(work, f"run-{label}-{space}-{round_}")
                    log = os.path.join(run_folder, "log")
                    os.makedirs(run_folder)
                    env = whole_program.environment(
                        os.path.join(work, label), run_folder, TAVI_AI_AUTOMATION=automation,
                        TAVI_AI_TEST_AUTOCLOSE="0", TAVI_AI_TEST_LOG=log)
                    seconds, peak, code = whole_program.run([program, document], env, space)
                    with open(log, encoding="utf-8", errors="replace") as f:
                        lines = f.read().splitlines()
                    shown &= code == 0 and "chooser: old.ai mode=3" in lines and not any(
                        "bad_alloc" in line for line in lines)
                    times.append(seconds)
                    peaks.append(peak)
                peak = max(peaks)
                if base_peak is None:
                    base_peak = peak
                met = shown and peak <= base_peak + 15 * args.bundles
                missed |= not met
                print(f"| {label} | {space_label} | {statistics.median(times):.2f} | {peak:.0f} "
                      f"| {peak - base_peak:+.0f} | {(peak - base_peak) / args.bundles:+.1f} "
                      f"| {'met' if met else 'MISSED'} |")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
