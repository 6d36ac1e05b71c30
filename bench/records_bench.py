#!/usr/bin/env python3
"""The measuring part of bench/records_bench.sh (which mounts the tree and writes the
configurations): runs the commands in interleaved rounds, each as a child whose wall time and
peak resident memory are taken, and prints the report.

    records_bench.py BIN_DIR TREE_MOUNT EMPTY_DRIVE BENCH_DIR RUNS [BEFORE_BIN_DIR]

With BEFORE_BIN_DIR (the bin folder of an earlier build, for a change's before and after), its
preview, preview --json and window run in the same rounds, and their ratios follow.
"""
import os
import statistics
import subprocess
import tempfile
import sys
import time


def measured(command, capture=False):
    """`command` run once: (wall seconds, CPU seconds, peak resident KiB, stdout, stderr). GNU
    time runs it and takes its peak: a child forked from this script would count the script's
    memory too."""
    with tempfile.NamedTemporaryFile("r") as peak_file:
        start = time.perf_counter()
        child = subprocess.run(["/usr/bin/time", "-f", "%M %U %S", "-o", peak_file.name] + command,
                               stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
        seconds = time.perf_counter() - start
        if child.returncode != 0:
            sys.exit("%s failed (%d): %s" % (command[0], child.returncode,
                                             child.stderr.decode()[-500:]))
        peak, user, system = peak_file.read().split()[-3:]
        return (seconds, float(user) + float(system), int(peak), child.stdout or b"",
                child.stderr)


def spread(values):
    return "%s (%s to %s)" % (fmt(statistics.median(values)), fmt(min(values)), fmt(max(values)))


def fmt(value):
    return "%.3f" % value if value < 100 else "%.0f" % value


def busy_rounds(commands, runs):
    """The preview with and without reading ahead in interleaved rounds while two spinning
    processes keep two processors busy: reading ahead must not make it slower."""
    names = ["preview", "preview, no read-ahead"]
    spinners = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(2)]
    try:
        times = {name: [] for name in names}
        for _ in range(runs):
            for name in names:
                times[name].append(measured(commands[name])[0])
    finally:
        for spinner in spinners:
            spinner.kill()
            spinner.wait()
    print("\ntwo busy processors (wall s):")
    for name in names:
        print("  %-28s %s" % (name, spread(times[name])))
    print("  preview / no read-ahead      %s" %
          spread([x / y for x, y in zip(times[names[0]], times[names[1]])]))


def main():
    if len(sys.argv) not in (6, 7):
        sys.exit(__doc__)
    bin_dir, tree, empty, bench_dir, runs = sys.argv[1:6]
    before_dir = sys.argv[6] if len(sys.argv) == 7 else None
    runs = int(runs)
    masks = os.path.join(bench_dir, "all-files.txt")
    config = os.path.join(bench_dir, "all-files.dat")
    no_files = os.path.join(bench_dir, "no-files.dat")
    cli = os.path.join(bin_dir, "sweepline-cli")
    commands = {
        "baseline": [os.path.join(bin_dir, "baseline_walk"), tree, masks],
        "raw walk": [os.path.join(bin_dir, "raw_walk"), tree],
        "preview": [cli, "--config", config, "--drive", tree, "preview"],
        "preview, no read-ahead": ["env", "SWEEPLINE_READ_AHEAD_THREADS=0", cli, "--config",
                                   config, "--drive", tree, "preview"],
        "preview --json": [cli, "--json", "--config", config, "--drive", tree, "preview"],
        "window": [os.path.join(bin_dir, "window_search_bench"), config, tree, "1"],
        "preview, empty drive": [cli, "--config", no_files, "--drive", empty, "preview"],
    }
    if before_dir:
        old_cli = os.path.join(before_dir, "sweepline-cli")
        commands.update({
            "preview, before": [old_cli, "--config", config, "--drive", tree, "preview"],
            "preview --json, before": [old_cli, "--json", "--config", config, "--drive", tree,
                                       "preview"],
            "window, before": [os.path.join(before_dir, "window_search_bench"), config, tree, "1"],
        })

    # What every searcher must find: the baseline's paths, which also give the names' size.
    out = measured(commands["baseline"], capture=True)[3]
    paths = out.decode("utf-8", "surrogateescape").splitlines()
    records = len(paths)
    name_bytes = sum(len(os.path.basename(p).encode("utf-8", "surrogateescape")) for p in paths)
    path_bytes = sum(len(p.encode("utf-8", "surrogateescape")) for p in paths)
    del paths, out
    out = measured(commands["preview"], capture=True)[3]
    found = out.count(b"\n") - 1
    if found != records:
        sys.exit("preview found %d records, the baseline %d" % (found, records))
    del out

    times = {name: [] for name in commands}
    cpu = {name: [] for name in commands}
    peaks = {name: [] for name in commands}
    window_times = {"window": [], "window, before": []}
    for _ in range(runs):
        for name, command in commands.items():
            seconds, cpu_seconds, peak, out, err = measured(command,
                                                            capture=name in window_times)
            times[name].append(seconds)
            cpu[name].append(cpu_seconds)
            peaks[name].append(peak * 1024)
            if name in window_times:
                window_times[name].append(float(out.split()[0]))
                if ("found %d entries" % records).encode() not in err:
                    sys.exit("the window found other records: " + err.decode()[-300:])

    print("%d records, mean path %.0f bytes, mean name %.1f bytes; %d rounds, medians "
          "(min to max)" % (records, path_bytes / records, name_bytes / records, runs))
    print("\n%-22s %-26s %-26s %s" % ("", "wall s", "CPU s", "peak resident MB"))
    for name in commands:
        print("%-22s %-26s %-26s %s" % (name, spread(times[name]), spread(cpu[name]),
                                        spread([p / 1e6 for p in peaks[name]])))
    for name in window_times:
        if window_times[name]:
            print("%-22s %-26s" % (name + ", click to review", spread(window_times[name])))

    ratio = lambda a, b: [x / y for x, y in zip(a, b)]
    per_record = lambda peaks_of, base: [(p - b - name_bytes) / records
                                         for p, b in zip(peaks_of, base)]
    print("\nbytes per record beyond the names:")
    print("  preview - empty-drive preview  %s" %
          spread(per_record(peaks["preview"], peaks["preview, empty drive"])))
    print("  preview - baseline             %s" %
          spread(per_record(peaks["preview"], peaks["baseline"])))
    print("\nratios (per round):")
    print("  preview / baseline             %s" %
          spread(ratio(times["preview"], times["baseline"])))
    print("  preview / raw walk             %s   (aim: 3 at most)" %
          spread(ratio(times["preview"], times["raw walk"])))
    print("  preview / no read-ahead        %s" %
          spread(ratio(times["preview"], times["preview, no read-ahead"])))
    print("  the same in CPU time           %s" % spread(ratio(cpu["preview"], cpu["baseline"])))
    print("  preview --json / baseline      %s" %
          spread(ratio(times["preview --json"], times["baseline"])))
    print("  window (click to review) / preview  %s   (aim: 1.1 at most)" %
          spread(ratio(window_times["window"], times["preview"])))
    busy_rounds(commands, runs)
    if before_dir:
        print("\nthe earlier build (%s), per round:" % before_dir)
        print("  preview, before / baseline     %s" %
              spread(ratio(times["preview, before"], times["baseline"])))
        print("  the same in CPU time           %s" %
              spread(ratio(cpu["preview, before"], cpu["baseline"])))
        print("  preview --json, before / baseline  %s" %
              spread(ratio(times["preview --json, before"], times["baseline"])))
        print("  window, before / preview, before  %s" %
              spread(ratio(window_times["window, before"], times["preview, before"])))
        print("  preview / preview, before      %s   (CPU %s)" %
              (spread(ratio(times["preview"], times["preview, before"])),
               spread(ratio(cpu["preview"], cpu["preview, before"]))))
        print("  window / window, before        %s" %
              spread(ratio(window_times["window"], window_times["window, before"])))


if __name__ == "__main__":
    main()
