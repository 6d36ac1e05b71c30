#!/usr/bin/env python3
"""Times commands with a cold page cache: interleaved rounds, each command once per round in
a rotating order, the caches dropped (sync, then 3 to /proc/sys/vm/drop_caches) before every
run. Prints per command the median wall time, the spread (lowest and highest), the median CPU
time (user and system, of the command and its children) and the ratios of the medians to the
commands named by --against, in wall time and in CPU time. Needs root.
With --warm the caches are kept and every command runs --warmup times before the rounds.

  cold_rounds.py [--warm] [--warmup N] --rounds N --against NAME[,NAME...] NAME=COMMAND...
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


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(command, cold):
    """The wall and CPU seconds of one run of `command`."""
    if cold:
        drop_caches()
    cpu = children_cpu()
    start = time.perf_counter()
    subprocess.run(command, shell=True, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start, children_cpu() - cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--against", default="")
    parser.add_argument("--warm", action="store_true")
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("commands", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    commands = [c.split("=", 1) for c in args.commands]
    if args.warm:
        for _ in range(args.warmup):
            for _, command in commands:
                timed(command, cold=False)
    times = {name: [] for name, _ in commands}
    cpus = {name: [] for name, _ in commands}
    for round_ in range(args.rounds):
        shift = round_ % len(commands)
        for name, command in commands[shift:] + commands[:shift]:
            wall, cpu = timed(command, cold=not args.warm)
            times[name].append(wall)
            cpus[name].append(cpu)
    medians = {name: statistics.median(t) for name, t in times.items()}
    cpu_medians = {name: statistics.median(t) for name, t in cpus.items()}
    peers = [p for p in args.against.split(",") if p]
    print("\n%s cache, %d interleaved rounds" % ("warm" if args.warm else "cold", args.rounds))
    print("%-12s %9s %17s %8s" % ("", "median s", "spread s", "CPU s") +
          "".join(" %14s %9s" % ("/ " + p, "CPU") for p in peers))
    for name, _ in commands:
        print("%-12s %9.3f %8.3f-%-8.3f %8.3f" % (name, medians[name], min(times[name]),
                                                  max(times[name]), cpu_medians[name]) +
              "".join(" %14.2f %9.2f" % (medians[name] / medians[p],
                                         cpu_medians[name] / cpu_medians[p]) for p in peers))


if __name__ == "__main__":
    main()
