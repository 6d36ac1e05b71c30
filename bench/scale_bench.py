#!/usr/bin/env python3
"""The measuring part of bench/scale_bench.sh (which mounts the trees and writes the
configurations DRIVE.dat): interleaved rounds of the raw walk, `preview` and `preview --json`
on every tree, and `preview` on an empty drive; prints medians, the time per file, the bytes
per record beyond the names and the ratios of each larger tree to the first.

    scale_bench.py BIN_DIR MASKS RUNS EMPTY_DRIVE DRIVE...
"""
import os
import statistics
import subprocess
import sys

from records_bench import measured, spread


def names_of(baseline, drive, masks):
    """The number of files below `drive` and their names' bytes (the baseline's paths)."""
    count = name_bytes = 0
    with subprocess.Popen([baseline, os.path.join(drive, "tree"), masks],
                          stdout=subprocess.PIPE) as walk:
        for line in walk.stdout:
            count += 1
            name_bytes += len(os.path.basename(line.rstrip(b"\n")))
    return count, name_bytes


def commands_for(bin_dir, drive):
    cli = os.path.join(bin_dir, "sweepline-cli")
    preview = [cli, "--config", drive + ".dat", "--drive", drive, "preview"]
    return {
        "raw walk": [os.path.join(bin_dir, "raw_walk"), os.path.join(drive, "tree")],
        "preview": preview,
        "preview --json": preview[:1] + ["--json"] + preview[1:],
    }


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    bin_dir, masks, runs, empty = sys.argv[1:5]
    drives = sys.argv[5:]
    cli = os.path.join(bin_dir, "sweepline-cli")
    files = {d: names_of(os.path.join(bin_dir, "baseline_walk"), d, masks) for d in drives}
    empty_command = [cli, "--config", empty + ".dat", "--drive", empty, "preview"]
    times, cpu, peaks = {}, {}, {}
    for _ in range(int(runs)):
        for drive in drives:
            for name, command in commands_for(bin_dir, drive).items():
                seconds, cpu_seconds, peak = measured(command)[:3]
                times.setdefault((drive, name), []).append(seconds)
                cpu.setdefault((drive, name), []).append(cpu_seconds)
                peaks.setdefault((drive, name), []).append(peak * 1024)
        peaks.setdefault("empty", []).append(measured(empty_command)[2] * 1024)

    base = statistics.median(peaks["empty"])
    per_file = {}
    for drive in drives:
        count, name_bytes = files[drive]
        print("\n%s: %d files, names %.1f bytes on average; %s rounds, medians (min to max)" %
              (drive, count, name_bytes / count, runs))
        for name in commands_for(bin_dir, drive):
            key = (drive, name)
            per_file[key] = statistics.median(times[key]) / count
            print("  %-15s wall %-26s CPU %-26s peak MB %-22s %.3f us per file" % (
                name, spread(times[key]), spread(cpu[key]),
                spread([p / 1e6 for p in peaks[key]]), per_file[key] * 1e6))
        beyond = [(p - base - name_bytes) / count for p in peaks[(drive, "preview")]]
        print("  bytes per record beyond the names (preview - empty drive): %s" % spread(beyond))
        ratio = [a / b for a, b in zip(times[(drive, "preview")], times[(drive, "raw walk")])]
        print("  preview / raw walk per round: %s" % spread(ratio))
    for drive in drives[1:]:
        print("\n%s against %s, time per file (aim: 1.15 at most):" % (drive, drives[0]))
        for name in commands_for(bin_dir, drive):
            print("  %-15s %.2f" % (name, per_file[(drive, name)] / per_file[(drives[0], name)]))


if __name__ == "__main__":
    main()
