#!/usr/bin/env python3
"""The walk reading ahead against the walk alone, warm, under wine: sweepline-cli.exe preview
of the fixture drive D: (the synthetic tree of search_tree.py) with reading ahead off
(SWEEPLINE_READ_AHEAD_THREADS=0), with 8 threads started with the walk
(SWEEPLINE_READ_AHEAD_AT_ONCE=1), and as it starts by itself (wine gives the walk no sign of
a wait, so no thread starts there: it shows how far apart two runs of the same walk fall). An
empty drive E: gives the cost of starting the program under wine. Interleaved rounds, each
starting with another way; prints medians, spreads and ratios (docs/performance.md).

    read_ahead_wine_bench.py [WINDOWS_BUILD] [ROUNDS] [FOLDERS] [FILES]

SWEEPLINE_BENCH_BEFORE=OTHER_WINDOWS_BUILD adds that build's program (the one before a change)
with 8 threads at once to the rounds, copied beside this one's for the run.

Makes a wine prefix of its own in the build folder and removes it at the end, with the tree.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WINDOWS_TESTS = os.path.join(HERE, "..", "tests", "windows")
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build-windows"))
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 7
FOLDERS = sys.argv[3] if len(sys.argv) > 3 else "10000"
FILES = sys.argv[4] if len(sys.argv) > 4 else "100000"
CONFIG = "C:\\bench\\system.dat"
BEFORE = os.environ.get("SWEEPLINE_BENCH_BEFORE")
BEFORE_PROGRAM = "sweepline-cli-before.exe"

WAYS = {
    "reading ahead off": {"SWEEPLINE_READ_AHEAD_THREADS": "0"},
    "8 threads at once": {"SWEEPLINE_READ_AHEAD_THREADS": "8", "SWEEPLINE_READ_AHEAD_AT_ONCE": "1"},
    "as it starts by itself": {},
    "empty drive (wine's start)": {},
}
if BEFORE:
    WAYS["before, 8 threads at once"] = WAYS["8 threads at once"]


def cli(env, *args, program="sweepline-cli.exe"):
    """Seconds `program` took; output goes to a file (see wine-notes)."""
    with tempfile.TemporaryFile() as out:
        start = time.perf_counter()
        code = subprocess.call([os.path.join(WINDOWS_TESTS, "wine-run"), BUILD, program]
                               + list(args), stdout=out, stderr=subprocess.STDOUT,
                               env=dict(os.environ, **env))
        took = time.perf_counter() - start
        if code != 0:
            out.seek(0)
            sys.exit("%s failed (%d): %s" % (program, code, out.read()[-500:]))
    return took


def main():
    subprocess.check_call(["cmake", "--build", BUILD, "--target", "sweepline-cli"],
                          stdout=subprocess.DEVNULL)
    if BEFORE:
        shutil.copy(os.path.join(BEFORE, "bin", "sweepline-cli.exe"),
                    os.path.join(BUILD, "bin", BEFORE_PROGRAM))
    root = tempfile.mkdtemp(prefix="bench-wine.", dir=BUILD)
    os.environ["SWEEPLINE_WINE_ROOT"] = root
    prefix = os.path.join(WINDOWS_TESTS, "wine-prefix")
    try:
        subprocess.check_call([prefix, BUILD, "start"])
        tree = os.path.join(root, "drive-d", "tree")
        print(subprocess.check_output([sys.executable, os.path.join(HERE, "search_tree.py"), tree,
                                       FOLDERS, FILES], text=True).strip())
        os.makedirs(os.path.join(root, "prefix", "drive_c", "bench"))
        cli({}, "--config", CONFIG, "config", "--save")
        times = {way: [] for way in WAYS}
        for round_ in range(ROUNDS + 1):  # the first warms the cache and is not counted
            ways = list(WAYS.items())
            # Each round starts with another way, so that none always comes first.
            for way, env in ways[round_ % len(ways):] + ways[:round_ % len(ways)]:
                drive = "E:\\" if way.startswith("empty") else "D:\\"
                program = BEFORE_PROGRAM if way.startswith("before") else "sweepline-cli.exe"
                took = cli(env, "--config", CONFIG, "--drive", drive, "preview", program=program)
                if round_ > 0:
                    times[way].append(took)
        medians = {way: statistics.median(t) for way, t in times.items()}
        start = medians["empty drive (wine's start)"]
        off = medians["reading ahead off"]
        print("%d rounds; median (lowest-highest); ratio of the medians to reading ahead off; "
              "the same without wine's start; median (lowest-highest) of the ratios per round"
              % ROUNDS)
        for way, t in times.items():
            per_round = [a / b for a, b in zip(t, times["reading ahead off"])]
            print("%-28s %.3f s (%.3f-%.3f)  %.2f  %.2f  %.2f (%.2f-%.2f)" % (
                way, medians[way], min(t), max(t), medians[way] / off,
                (medians[way] - start) / (off - start), statistics.median(per_round),
                min(per_round), max(per_round)))
    finally:
        subprocess.call([prefix, BUILD, "stop"])
        shutil.rmtree(root, ignore_errors=True)
        if BEFORE:
            os.remove(os.path.join(BUILD, "bin", BEFORE_PROGRAM))


if __name__ == "__main__":
    main()
