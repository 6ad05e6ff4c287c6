#!/usr/bin/env python3
"""Whole-process figures for the benchmarks.

  bench-proc.py first-frame CMD...   milliseconds from just before exec to the moment the
                                     program prints "first frame presented at monotonic T ms"
  bench-proc.py peak-rss CMD...      the program's peak resident memory, in MB

Both programs measured side by side print that line on the same clock (CLOCK_MONOTONIC),
so the figure includes the dynamic loader's work, which the program's own clock misses.
"""
import re
import resource
import subprocess
import sys
import time

LINE = re.compile(rb"first frame presented at monotonic ([0-9.]+) ms")


def first_frame(cmd):
    start = time.monotonic() * 1000.0
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    found = None
    for line in proc.stdout:
        m = LINE.search(line)
        if m:
            found = float(m.group(1)) - start
            break
    proc.stdout.close()
    proc.wait(timeout=60)
    if found is None:
        sys.exit("bench-proc: no first frame from " + " ".join(cmd))
    print("%.1f" % found)


def peak_rss(cmd):
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)
    # ru_maxrss of the children waited for: kilobytes on Linux.
    print("%.1f" % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0))


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("first-frame", "peak-rss"):
        sys.exit(__doc__)
    (first_frame if sys.argv[1] == "first-frame" else peak_rss)(sys.argv[2:])
