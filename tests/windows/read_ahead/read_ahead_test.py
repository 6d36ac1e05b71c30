#!/usr/bin/env python3
"""Lays out the read-ahead test's tree on the fixture drive E: and runs read_ahead_tests.exe
on it under wine.

Usage: read_ahead_test.py BUILD PROGRAM [gtest arguments]. E: is the host folder
<BUILD>/wine/drive-e; the tree lies in its folder "tree", and what links point to outside the
tree in <BUILD>/wine/read-ahead-outside, which no drive maps. Both are this test's own and
are made afresh on each run.
"""
import os
import random
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1])
PROGRAM = sys.argv[2]
WINE_ROOT = os.path.join(BUILD, "wine")
TREE = os.path.join(WINE_ROOT, "drive-e", "tree")
OUTSIDE = os.path.join(WINE_ROOT, "read-ahead-outside")
SYSTEM = b"0x4"  # the DOS attributes wine keeps in an extended attribute
HIDDEN = b"0x2"


def write(path, content=b"x"):
    with open(path, "wb") as f:
        f.write(content)
    # Ages from a day to three years.
    age = random.randint(86400, 3 * 365 * 86400)
    os.utime(path, (time.time() - age, time.time() - age))
    return path


def make_folder(path, depth):
    """A folder of the tree: files of every kind, links, and subfolders down to depth 7."""
    os.makedirs(path)
    for i in range(random.randint(0, 7)):
        write(os.path.join(path, "f%d_%d%s" % (random.randint(0, 99999), i,
                                               random.choice([".tmp", ".txt", ".bak"]))),
              b"x" * random.randint(0, 3000))
    kind = random.randint(0, 19)
    if kind == 0:
        os.chmod(write(os.path.join(path, "readonly.tmp")), 0o444)
    elif kind == 1:
        os.setxattr(write(os.path.join(path, "system.tmp")), "user.DOSATTRIB", SYSTEM)
    elif kind == 2:
        write(os.path.join(path, ".hidden.tmp"))
    elif kind == 3:
        os.setxattr(write(os.path.join(path, "marked-hidden.tmp")), "user.DOSATTRIB", HIDDEN)
    elif kind == 4:
        os.symlink("..", os.path.join(path, "up.tmp"))
    elif kind == 5:
        os.symlink(OUTSIDE, os.path.join(path, "out.tmp"))
    elif kind == 6:
        os.symlink(os.path.join(OUTSIDE, "outside.tmp"), os.path.join(path, "to-outside.tmp"))
    folders = random.randint(3, 7) if depth < 4 else random.randint(0, 2) if depth < 7 else 0
    for i in range(folders):
        name = "skipme" if i == 0 and random.randint(0, 16) == 0 else \
            "d%d_%d" % (random.randint(0, 999), i)
        make_folder(os.path.join(path, name), depth + 1)


def make_tree():
    for folder in (TREE, OUTSIDE):
        if os.path.isdir(folder):
            shutil.rmtree(folder)
    random.seed(20261213)
    os.makedirs(OUTSIDE)
    write(os.path.join(OUTSIDE, "outside.tmp"))
    make_folder(TREE, 0)
    os.setxattr(TREE, "user.DOSATTRIB", HIDDEN)  # a hidden folder is searched as any other
    os.makedirs(os.path.join(TREE, "日本語"))
    write(os.path.join(TREE, "日本語", "x.tmp"))
    deep = os.path.join(TREE, *["long-folder-name-%02d" % i for i in range(14)])
    os.makedirs(deep)
    write(os.path.join(deep, "deep.tmp"))


def run():
    """Runs the program; output goes through files (see wine-notes)."""
    out_path = os.path.join(WINE_ROOT, "read-ahead.out")
    for attempt in range(2):
        with open(out_path, "wb") as out:
            code = subprocess.call([os.path.join(HERE, "..", "wine-run"), BUILD, PROGRAM]
                                   + sys.argv[3:], stdout=out, stderr=subprocess.STDOUT,
                                   timeout=900)
        with open(out_path, encoding="utf-8", errors="replace") as f:
            output = f.read()
        # Now and then a wine process ends at once without a word: one more start.
        if code == 0 or output:
            break
    print(output)
    return code


if __name__ == "__main__":
    make_tree()
    sys.exit(run())
