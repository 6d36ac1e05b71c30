#!/usr/bin/env python3
"""The measuring part of bench/review_pause_win32_bench.sh: runs the Windows found-files dialog
benchmarks named NAME=PROGRAM (file names in the build's program folder) in interleaved rounds,
each as a child whose CPU time and peak resident memory GNU time takes, and prints per step
the medians (lowest to highest) of its time and of the longest pause of the window thread.

    review_pause_win32_bench.py WINE_RUN WINDOWS_BUILD ROUNDS COUNT NAME=PROGRAM...
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile

STEP = re.compile(r"^(\S.*?)\s+([0-9.]+) s\b")
PAUSE = re.compile(r"^\s+longest main-thread pause\s+([0-9.]+) s")


def measured(command):
    """`command` run once: ({step: (seconds, pause or None)}, CPU seconds, peak MiB). Output
    goes to a file: wine's services may hold a pipe open until the server ends."""
    with tempfile.TemporaryFile("w+") as out, tempfile.NamedTemporaryFile("r") as usage:
        child = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", usage.name] + command,
                               stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
        out.seek(0)
        text = out.read()
        if child.returncode != 0:
            sys.exit("%s failed (%d): %s" % (command[-2], child.returncode, text[-500:]))
        steps, last = {}, None
        for line in text.splitlines():
            step, pause = STEP.match(line), PAUSE.match(line)
            if pause and last:
                steps[last] = (steps[last][0], float(pause.group(1)))
            elif step:
                last = step.group(1)
                steps[last] = (float(step.group(2)), None)
        user, system, peak = usage.read().split()[-3:]
        return steps, float(user) + float(system), int(peak) / 1024


def spread(values, unit="s"):
    if not values:
        return ""
    return "%.3f %s (%.3f–%.3f)" % (statistics.median(values), unit, min(values), max(values))


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    wine_run, windows_build, rounds, count = sys.argv[1:5]
    programs = dict(arg.split("=", 1) for arg in sys.argv[5:])
    times = {name: {} for name in programs}
    pauses = {name: {} for name in programs}
    cpu = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    order = []
    for round_number in range(int(rounds)):
        names = list(programs)
        if round_number % 2:
            names.reverse()  # neither program always runs first
        for name in names:
            steps, seconds, peak = measured([wine_run, windows_build, programs[name], count])
            for step, (time, pause) in steps.items():
                if step not in order:
                    order.append(step)
                times[name].setdefault(step, []).append(time)
                if pause is not None:
                    pauses[name].setdefault(step, []).append(pause)
            cpu[name].append(seconds)
            peaks[name].append(peak)
            print("round %d %s: open sorted %.3f s, CPU %.1f s" %
                  (round_number + 1, name, steps.get("open: sorted by name", (0,))[0], seconds),
                  flush=True)
    print("\n%s records, medians of %s interleaved rounds (lowest–highest)" % (count, rounds))
    header = "| step |" + "".join(" %s: step | %s: longest pause |" % (n, n) for n in programs)
    print(header)
    print("|---|" + "---|---|" * len(programs))
    for step in order:
        print("| %s |" % step + "".join(
            " %s | %s |" % (spread(times[n].get(step, [])), spread(pauses[n].get(step, [])))
            for n in programs))
    print("| process CPU, user + system |" + "".join(" %s | |" % spread(cpu[n]) for n in programs))
    print("| peak resident memory |" + "".join(" %s | |" % spread(peaks[n], "MiB")
                                                for n in programs))


if __name__ == "__main__":
    main()
