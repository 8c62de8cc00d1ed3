#!/usr/bin/env python3
"""EPS documents, which the program reads with the XMP toolkit, against
.ai documents of the same version, which its own scan reads, and against
`exiftool -fast` on the same EPS documents, in the same rounds:

    bench/eps_batch.py [BUILD_DIR] [--rounds N] [--documents N]

Each round runs, in turn, the whole program on the .ai documents, the whole
program on the EPS documents (each batch opens in one start of its version
of a test applications folder, on the offscreen platform) and exiftool
-fast on the EPS documents. Each run is timed from its start to its exit.
Goals: the EPS batch takes at most twice the .ai batch, and no longer than
exiftool -fast. Prints medians and exits with 1 when a goal is missed.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile

import whole_program

AI_DOCUMENT = (b"%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 24.0\n"
               b"%%AI8_CreatorVersion: 24.0.0\n%%EOF\n")
# The creator tool of an EPS document is the toolkit's answer (here from
# its header comments): every one goes to the XMP reader.
EPS_DOCUMENT = (b"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n"
                b"%%Creator: Adobe Illustrator(R) 24.0\n%%AI8_CreatorVersion: 24.0.0\n"
                b"%%EndComments\n%%EOF\n")


def run(argv, env):
    """Runs argv to its end; returns milliseconds."""
    seconds, _, code = whole_program.run(argv, env)
    if code != 0:
        sys.exit(f"{argv[0]} failed with exit code {code}")
    return seconds * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--documents", type=int, default=100)
    args = parser.parse_args()
    if args.rounds < 3:
        sys.exit("at least 3 rounds")

    program = whole_program.program(args.build)
    exiftool = shutil.which("exiftool")
    if not exiftool:
        sys.exit("exiftool not found (Debian: libimage-exiftool-perl; scripts/install-deps "
                 "--tests installs it)")

    work = tempfile.mkdtemp(prefix="tavi-eps-batch-")
    try:
        apps = os.path.join(work, "apps")
        whole_program.stand_in_bundle(apps, "Adobe Illustrator 2020", "24.0.0")
        batches = {}
        for kind, content in (("ai", AI_DOCUMENT), ("eps", EPS_DOCUMENT)):
            folder = os.path.join(work, kind)
            os.makedirs(folder)
            batches[kind] = []
            for i in range(args.documents):
                path = os.path.join(folder, f"document {i:03d}.{kind}")
                with open(path, "wb") as f:
                    f.write(content)
                batches[kind].append(path)
        env = whole_program.environment(apps, work)

        commands = {
            ".ai batch": [program] + batches["ai"],
            "EPS batch": [program] + batches["eps"],
            "exiftool -fast, EPS": [exiftool, "-fast"] + batches["eps"],
        }
        # The first runs write the settings and fill the caches.
        for argv in commands.values():
            run(argv, env)
        times = {name: [] for name in commands}
        for _ in range(args.rounds):
            for name, argv in commands.items():
                times[name].append(run(argv, env))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    medians = {name: statistics.median(values) for name, values in times.items()}
    eps_over_ai = statistics.median(
        e / a for e, a in zip(times["EPS batch"], times[".ai batch"]))
    eps_over_exiftool = statistics.median(
        e / x for e, x in zip(times["EPS batch"], times["exiftool -fast, EPS"]))
    print(f"{args.documents} documents each, {args.rounds} rounds, medians, "
          f"load {os.getloadavg()[0]:.1f}")
    for name, value in medians.items():
        print(f"  {name:22s} {value:8.1f} ms")
    goals = [("EPS batch / .ai batch", eps_over_ai, 2.0),
             ("EPS batch / exiftool -fast", eps_over_exiftool, 1.0)]
    missed = False
    print("Goals (median of the rounds' ratios)")
    for name, value, limit in goals:
        met = value <= limit
        missed |= not met
        print(f"  {name:28s} {value:6.2f}x  (goal <= {limit:g}x) {'met' if met else 'MISSED'}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
