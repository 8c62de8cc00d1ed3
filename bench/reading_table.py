#!/usr/bin/env python3
"""Runs bench_reading_table and prints its rows as one Markdown table:
each file shape read by the program beside a plain read of the same file
in the same run, their ratio and its bound, and the cost of each further
document of a batch of 1,000 against a batch of 1. The table also takes
the place of the one between the markers of the performance page beside
this script (README.md), unless --no-page is given.

    bench/reading_table.py [BUILD_DIR] [--no-page] [-- further benchmark options]

Exits with 1 when a row misses its bound. The generated files live in a
temporary folder of the benchmark, one large file at a time (at most
1 GiB), and are removed when it ends.
"""

import json
import os
import subprocess
import sys
import tempfile

# The bound of each further document in a batch, in milliseconds.
PER_DOCUMENT_BOUND_MS = 0.05
# The bound of each further document with a packet that the XMP toolkit
# reads, in milliseconds: three times what reading it in the program's own
# process cost (0.4 ms), before the toolkit ran in a process of its own.
PACKET_DOCUMENT_BOUND_MS = 1.2

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "README.md")
BEGIN = "<!-- reading table: bench/reading_table.py -->\n"
END = "<!-- end of reading table -->\n"


def write_into_page(table):
    """Replaces the table between the page's markers, in one step."""
    with open(PAGE, encoding="utf-8") as f:
        text = f.read()
    start = text.find(BEGIN)
    end = text.find(END, start)
    if start < 0 or end < 0:
        sys.exit(f"{PAGE}: no markers {BEGIN.strip()} ... {END.strip()}")
    text = text[: start + len(BEGIN)] + table + text[end:]
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", dir=os.path.dirname(PAGE),
                                     delete=False) as f:
        f.write(text)
    os.chmod(f.name, os.stat(PAGE).st_mode & 0o777)
    os.replace(f.name, PAGE)


def main():
    args = sys.argv[1:]
    extra = []
    if "--" in args:
        extra = args[args.index("--") + 1:]
        args = args[: args.index("--")]
    page = "--no-page" not in args
    args = [a for a in args if a != "--no-page"]
    build = args[0] if args else "build"
    program = os.path.join(build, "bench", "bench_reading_table")
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([program, "--benchmark_out=" + out.name,
                        "--benchmark_out_format=json"] + extra, check=True,
                       stdout=subprocess.DEVNULL)
        results = json.load(open(out.name))["benchmarks"]

    missed = False
    lines = []
    line = lines.append
    line("| Shape | Plain read (ms) | Reading (ms) | Ratio | Bound |")
    line("|---|---:|---:|---:|---:|")
    # The batch rows, by the start of their name: each further document of
    # 1,000 against one, with its description and bound.
    batches = [
        ("documents in a batch", "each further document of 1,000", PER_DOCUMENT_BOUND_MS),
        (".ai documents with XMP packets in a batch",
         "each further .ai document of 1,000 with XMP packets", PER_DOCUMENT_BOUND_MS),
        ("documents with XMP packets in a batch",
         "each further document of 1,000 with XMP packets read by the toolkit",
         PACKET_DOCUMENT_BOUND_MS),
    ]
    batch_ms = {prefix: {} for prefix, _, _ in batches}
    for row in results:
        name = row["name"].split("/min_time")[0]
        if row.get("error_occurred"):
            line(f"| {name} | | | error: {row.get('error_message', '')} | |")
            missed = True
            continue
        prefix = next((p for p, _, _ in batches if name.startswith(p)), None)
        if prefix:
            batch_ms[prefix][int(name.split("/")[1])] = row["batch_ms"]
            continue
        ratio = row["x_read"]
        bound = row["x_read_bound"]
        reading = row["real_time"]
        verdict = f"{bound:g}x" if bound > 0 else "not bounded"
        if bound > 0 and ratio > bound:
            verdict += " MISSED"
            missed = True
        line(f"| {name} | {row['read_ms']:.0f} | {reading:.0f} | {ratio:.2f}x | {verdict} |")
    for prefix, description, bound in batches:
        ms = batch_ms[prefix]
        if 1 not in ms or 1000 not in ms:
            continue
        per = (ms[1000] - ms[1]) / 999
        verdict = f"{bound} ms"
        if per > bound:
            verdict += " MISSED"
            missed = True
        line(f"| {description} (batch of 1: {ms[1]:.3f} ms, of 1,000: {ms[1000]:.0f} ms) "
             f"| | | {per:.4f} ms | {verdict} |")
    table = "".join(text + "\n" for text in lines)
    sys.stdout.write(table)
    if page:
        write_into_page(table)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
