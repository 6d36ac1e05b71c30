#!/usr/bin/env python3
"""The measuring part of bench/trash_bench.sh (which mounts the drive and writes the
configuration); runs as the user whose home trash is used. For each case, interleaved rounds:
each tool once per round in a rotating order, on files made fresh before its run, its wall
and CPU time taken; afterwards the entries must have left their place and the trash must hold
them; then the trash is emptied. Prints medians with the spread and the ratios to the peers.
For the one folder, the floor of a trash that judges every entry (bench/judged_trash_floor.c,
beside the command-line program) runs in the same rounds, with a lookup of each entry and by
names alone.

    trash_bench.py SWEEPLINE_CLI CONFIG DRIVE ROUNDS FILES [EARLIER_SWEEPLINE_CLI]
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

PEERS = ("gio trash", "trash-put")


def make_files(folder, count):
    os.makedirs(folder)
    for index in range(count):
        os.close(os.open(os.path.join(folder, "file%05d.tmp" % index),
                         os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o644))


def timed(command, env):
    """Wall and CPU seconds of `command`, started with nothing left to write back."""
    os.sync()
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def in_trash(trash):
    return len(os.listdir(os.path.join(trash, "files"))) if os.path.isdir(trash) else 0


def empty_trash(trash):
    for part in ("files", "info"):
        shutil.rmtree(os.path.join(trash, part), ignore_errors=True)


def commands(cli, config, drive, case, each, earlier=None):
    """The tools, each as (command, TMPDIR) for the case `case` below `drive`: for "files"
    every file of the folder is named, for "folder" the folder itself."""
    names = "*" if case == "files" else "many"
    peer = lambda tool: (["sh", "-c", 'cd "$1" && exec %s -- %s' % (tool, names), "sh", each],
                         None)
    clean = lambda tool: ([tool, "--config", config, "--drive", drive, "clean"], each)
    tools = {"sweepline": clean(cli)}
    if earlier:
        tools["earlier"] = clean(earlier)
    tools.update({"gio trash": peer("gio trash"), "trash-put": peer("trash-put")})
    if case == "folder":
        floor = os.path.join(os.path.dirname(cli), "judged_trash_floor")
        trash = os.path.join(os.environ["XDG_DATA_HOME"], "Trash")
        folder = os.path.join(each, "many")
        tools["floor"] = ([floor, folder, trash], None)
        tools["floor, names"] = ([floor, "--names-only", folder, trash], None)
    return tools


def run_case(cli, config, drive, rounds, count, case, earlier):
    trash = os.path.join(os.environ["XDG_DATA_HOME"], "Trash")
    each = os.path.join(drive, "case")
    tools = commands(cli, config, drive, case, each, earlier)
    names = list(tools)
    walls = {name: [] for name in names}
    cpus = {name: [] for name in names}
    for round_ in range(rounds):
        shift = round_ % len(names)
        for name in names[shift:] + names[:shift]:
            make_files(each if case == "files" else os.path.join(each, "many"), count)
            command, tmpdir = tools[name]
            env = dict(os.environ, TMPDIR=tmpdir or os.environ.get("TMPDIR", "/tmp"))
            wall, cpu = timed(command, env)
            left = len(os.listdir(each))
            moved = in_trash(trash)
            expected = count if case == "files" else 1
            if left or moved < expected:
                sys.exit("%s left %d entries, the trash holds %d" % (name, left, moved))
            shutil.rmtree(each)
            empty_trash(trash)
            walls[name].append(wall)
            cpus[name].append(cpu)
    what = ("%d files of one folder" % count if case == "files"
            else "one folder of %d files" % count)
    print("\n%s, %d interleaved rounds, medians (lowest-highest):" % (what, rounds))
    print("%-13s %24s %24s" % ("", "wall s", "CPU s") +
          "".join(" %13s" % ("/ " + peer) for peer in PEERS))
    median = {name: statistics.median(walls[name]) for name in names}
    for name in names:
        print("%-13s %8.3f (%6.3f-%6.3f) %8.3f (%6.3f-%6.3f)" % (
            name, median[name], min(walls[name]), max(walls[name]),
            statistics.median(cpus[name]), min(cpus[name]), max(cpus[name])) +
            "".join(" %13.2f" % (median[name] / median[peer]) for peer in PEERS))


def main():
    if len(sys.argv) not in (6, 7):
        sys.exit(__doc__)
    cli, config, drive, rounds, count = sys.argv[1:6]
    earlier = sys.argv[6] if len(sys.argv) == 7 else None
    os.makedirs(os.path.join(os.environ["XDG_DATA_HOME"]), exist_ok=True)
    for case in ("files", "folder"):
        run_case(cli, config, drive, int(rounds), int(count), case, earlier)


if __name__ == "__main__":
    main()
