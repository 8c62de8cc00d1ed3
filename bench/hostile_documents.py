#!/usr/bin/env python3
"""Documents the XMP toolkit cannot read in reasonable time or memory, each
run alone through the whole program (built with the tests, whose driver
closes the chooser at once), against a run with one ordinary document:

    bench/hostile_documents.py [BUILD_DIR] [--rounds N] [--time-limit S]

For each document the program's time from start to exit, and its peak
resident memory (the kernel's high-water mark for the program and every
process it waited for, the XMP reader's readings among them), without a
limit of the address space and under one of 1 GiB (`ulimit -v 1048576`).
Goals: each document takes at most the time limit plus 1 s more than the
ordinary one, and at most 100 MB more memory. Medians of the rounds (the
highest peak). Exits with 1 when a goal is missed. The documents are
written into a temporary folder and removed at the end.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile

import whole_program

MIB = 1024 * 1024

PDF_HEAD = (b"%PDF-1.6\n%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 24.0\n"
            b"%%AI8_CreatorVersion: 24.0.0\n")
EPS_HEAD = (b"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n"
            b"%%Creator: Adobe Illustrator(R) 24.0\n%%AI8_CreatorVersion: 24.0.0\n"
            b"%%EndComments\n")
PACKET_START = (b"<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                b"<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">")
PACKET_END = b"</x:xmpmeta>\n<?xpacket end=\"r\"?>\n"
MARKS = b"/Creator (x) /DOCINFO pdfmark\n" * 40


def write_packet(path, head, byte, size):
    with open(path, "wb") as f:
        f.write(head + PACKET_START)
        block = byte * MIB
        for _ in range(size // MIB):
            f.write(block)
        f.write(PACKET_END)


def run(argv, env, address_space):
    """Runs argv to its end; returns (seconds, peak resident MB)."""
    seconds, peak, code = whole_program.run(argv, env, address_space)
    if code != 0:
        sys.exit(f"{argv} failed with exit code {code}")
    return seconds, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--time-limit", type=int, default=3)
    args = parser.parse_args()

    program = whole_program.program(args.build)
    automation = whole_program.automation(args.build)

    work = tempfile.mkdtemp(prefix="tavi-hostile-")
    try:
        apps = os.path.join(work, "apps")
        whole_program.stand_in_bundle(apps, "Adobe Illustrator 2020", "24.0.0")
        env = whole_program.environment(apps, work, TAVI_AI_AUTOMATION=automation,
                                        TAVI_AI_TEST_AUTOCLOSE="0",
                                        TAVI_AI_TEST_LOG=os.path.join(work, "test.log"))
        docs = os.path.join(work, "docs")
        os.makedirs(docs)
        settings = os.path.join(work, "data", "Tavi Ai")
        os.makedirs(settings)
        with open(os.path.join(settings, "Tavi Ai.pref"), "w") as f:
            f.write('{"UseTimeLimit": true, "TimeLimit": %d}\n' % args.time_limit)

        def doc(name):
            return os.path.join(docs, name)

        with open(doc("ordinary.eps"), "wb") as f:
            f.write(EPS_HEAD + b"%%EOF\n")
        write_packet(doc("line-feeds.pdf"), PDF_HEAD, b"\n", 64 * MIB)
        write_packet(doc("line-feeds.eps"), EPS_HEAD, b"\n", 64 * MIB)
        write_packet(doc("nul.pdf"), PDF_HEAD, b"\0", 16 * MIB)
        write_packet(doc("nul.eps"), EPS_HEAD, b"\0", 16 * MIB)
        with open(doc("marks.eps"), "wb") as f:
            f.write(EPS_HEAD + MARKS)

        names = ["ordinary.eps", "line-feeds.pdf", "line-feeds.eps", "nul.pdf", "nul.eps",
                 "marks.eps"]
        missed = False
        print(f"Time limit {args.time_limit} s, {args.rounds} rounds: medians, highest peak")
        print(f"| Document | Address space | Run (s) | Beyond ordinary (s) | Peak (MB) "
              f"| Beyond ordinary (MB) | Goal |")
        print("|---|---|---:|---:|---:|---:|---|")
        for label, space in (("unlimited", 0), ("1 GiB", 1 << 30)):
            results = {}
            for name in names:
                runs = [run([program, doc(name)], env, space) for _ in range(args.rounds)]
                results[name] = (statistics.median(r[0] for r in runs), max(r[1] for r in runs))
            base_time, base_peak = results["ordinary.eps"]
            for name in names:
                seconds, peak = results[name]
                extra_time = seconds - base_time
                extra_peak = peak - base_peak
                met = extra_time <= args.time_limit + 1 and extra_peak <= 100
                missed |= not met
                print(f"| {name} | {label} | {seconds:.2f} | {extra_time:+.2f} | {peak:.0f} "
                      f"| {extra_peak:+.0f} | {'met' if met else 'MISSED'} |")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
