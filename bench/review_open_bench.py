#!/usr/bin/env python3
"""The measuring part of bench/review_open_bench.sh (which builds the programs and makes the wine
prefix): runs the found-files dialog benchmarks of both window programs in interleaved rounds,
with COUNT records and with none, each as a child whose peak resident memory GNU time takes,
and prints medians, spreads and the ratios Windows / Linux.

    review_open_bench.py LINUX_PROGRAM WINE_RUN WINDOWS_BUILD ROUNDS COUNT
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile

STEP = re.compile(r"^(\S.*?)\s+([0-9.]+) s\b")
OPEN = "open: sorted by name"


def measured(command, env):
    """`command` run once: (its steps' times by name, peak resident MiB). Output goes to a file:
    wine's services may hold a pipe open until the server ends."""
    with tempfile.TemporaryFile("w+") as out, tempfile.NamedTemporaryFile("r") as peak_file:
        child = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file.name] + command,
                               stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                               env=env)
        out.seek(0)
        text = out.read()
        if child.returncode != 0:
            sys.exit("%s failed (%d): %s" % (command[0], child.returncode, text[-500:]))
        steps = {m.group(1): float(m.group(2)) for m in map(STEP.match, text.splitlines()) if m}
        if OPEN not in steps:
            sys.exit("%s printed no opening time: %s" % (command[0], text[-500:]))
        return steps, int(peak_file.read().split()[-1]) / 1024


def spread(values, unit):
    return "%.3f %s (%.3f to %.3f)" % (statistics.median(values), unit, min(values), max(values))


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    linux_program, wine_run, windows_build, rounds, count = sys.argv[1:6]
    rounds = int(rounds)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C")
    commands = {}
    for records in (count, "0"):
        commands[("Linux", records)] = [linux_program, records]
        commands[("Windows", records)] = [wine_run, windows_build,
                                          "found_files_dialog_bench_win32.exe", records]
    steps = {key: {} for key in commands}
    peaks = {key: [] for key in commands}
    ratios = []  # Windows / Linux within each round, COUNT records
    for round_number in range(rounds):
        keys = list(commands)
        if round_number % 2:
            keys.reverse()  # neither side always runs first
        times = {}
        for key in keys:
            step_times, peak = measured(commands[key], env)
            for name, seconds in step_times.items():
                steps[key].setdefault(name, []).append(seconds)
            peaks[key].append(peak)
            times[key] = step_times[OPEN]
        ratios.append(times[("Windows", count)] / times[("Linux", count)])
        print("round %d: open %s records: Linux %.3f s, Windows %.3f s" %
              (round_number + 1, count, times[("Linux", count)], times[("Windows", count)]),
              flush=True)

    median = statistics.median
    print("\nmedians of %d interleaved rounds (lowest to highest), ratio of the medians" % rounds)
    for records in (count, "0"):
        print("\n%s records %s %s ratio" % (records, "Linux".ljust(27), "Windows".ljust(27)))
        linux, windows = steps[("Linux", records)], steps[("Windows", records)]
        for name in linux:
            ratio = median(windows[name]) / median(linux[name]) if median(linux[name]) else 0
            print("  %-34s %-27s %-27s %.2f" % (name, spread(linux[name], "s"),
                                                spread(windows[name], "s"), ratio))
        print("  %-34s %-27s %s" % ("peak resident memory",
                                    spread(peaks[("Linux", records)], "MiB"),
                                    spread(peaks[("Windows", records)], "MiB")))
    print("\nratio Windows / Linux, open with %s records, per round: %s" %
          (count, spread(ratios, "")))
    memory = {side: median(peaks[(side, count)]) - median(peaks[(side, "0")])
              for side in ("Linux", "Windows")}
    print("peak memory for the records: Linux +%.0f MiB, Windows +%.0f MiB (ratio %.2f)" %
          (memory["Linux"], memory["Windows"], memory["Windows"] / memory["Linux"]))

if __name__ == "__main__":
    main()
