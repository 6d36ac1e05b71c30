#!/usr/bin/env python3
"""Times commands with a cold page cache: interleaved rounds, each command once per round in
a rotating order, the caches dropped (sync, then 3 to /proc/sys/vm/drop_caches) before every
run. Prints per command the median wall time, the spread (lowest and highest), the median
processor time (user and system, of the command and its children) and the ratios of the
medians to the commands named by --against. Needs root.

  cold_rounds.py --rounds N --against NAME[,NAME...] NAME=COMMAND...
"""
import argparse
import resource
import statistics
import subprocess
import time


def drop_caches():
    subprocess.run(["sync"], check=True)
    with open("/proc/sys/vm/drop_caches", "w") as drop:
        drop.write("3\n")


def processor_time():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(command):
    """The wall time and the processor time of one run."""
    drop_caches()
    processor = processor_time()
    start = time.perf_counter()
    subprocess.run(command, shell=True, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start, processor_time() - processor


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--against", default="")
    parser.add_argument("commands", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    commands = [c.split("=", 1) for c in args.commands]
    times = {name: [] for name, _ in commands}
    cpu = {name: [] for name, _ in commands}
    for round_ in range(args.rounds):
        shift = round_ % len(commands)
        for name, command in commands[shift:] + commands[:shift]:
            wall, processor = timed(command)
            times[name].append(wall)
            cpu[name].append(processor)
    medians = {name: statistics.median(t) for name, t in times.items()}
    peers = [p for p in args.against.split(",") if p]
    print("\ncold cache, %d interleaved rounds" % args.rounds)
    print("%-12s %9s %17s %7s" % ("", "median s", "spread s", "CPU s") +
          "".join(" %14s" % ("/ " + p) for p in peers))
    for name, _ in commands:
        print("%-12s %9.3f %8.3f-%-8.3f %7.3f" % (name, medians[name], min(times[name]),
                                                  max(times[name]),
                                                  statistics.median(cpu[name])) +
              "".join(" %14.2f" % (medians[name] / medians[p]) for p in peers))


if __name__ == "__main__":
    main()
