"""The sandbox of the package tests, as tests/support/sandbox.* makes it for the C++ tests.

enter() runs the calling script again inside a private mount namespace (as root), with a
fixture folder of its own and HOME, the XDG folders and TMPDIR pointing into it. Every mount
made afterwards is invisible to the machine and vanishes with the process; at exit the mounts
below the fixture are undone and the folder is removed (only when nothing is mounted below
it any more, so the removal never crosses into another file system).
"""
import atexit
import os
import re
import shutil
import subprocess
import sys
import tempfile

_MARK = "SWEEPLINE_PACKAGE_TEST_SANDBOX"
ROOT = None


def enter():
    """Moves the script into its sandbox; returns the fixture folder."""
    global ROOT
    if os.environ.get(_MARK) != "1":
        if os.geteuid() != 0:
            sys.exit("package tests: must run as root (they enter a private mount namespace)")
        os.environ[_MARK] = "1"
        os.execvp("unshare", ["unshare", "--mount", "--propagation", "private",
                              sys.executable] + sys.argv)
    ROOT = tempfile.mkdtemp(prefix="sweepline-package-test-", dir="/tmp")
    atexit.register(_leave)
    home = os.path.join(ROOT, "home")
    folders = {"HOME": home, "XDG_CONFIG_HOME": home + "/.config",
               "XDG_CACHE_HOME": home + "/.cache", "XDG_DATA_HOME": home + "/.local/share",
               "XDG_DATA_DIRS": ROOT + "/xdg-data-dirs", "XDG_RUNTIME_DIR": ROOT + "/run",
               "TMPDIR": ROOT + "/tmp"}
    for name, path in folders.items():
        os.makedirs(path, mode=0o700, exist_ok=True)
        os.environ[name] = path
    return ROOT


def mounts_below(folder):
    """The mount points at or below `folder`, deepest first."""
    points = []
    with open("/proc/self/mountinfo", encoding="utf-8") as table:
        for line in table:
            point = re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)),
                           line.split()[4])
            if point == folder or point.startswith(folder + "/"):
                points.append(point)
    return sorted(points, key=len, reverse=True)


def _leave():
    for point in mounts_below(ROOT):
        subprocess.run(["umount", "--lazy", point], check=False)
    if not mounts_below(ROOT):
        shutil.rmtree(ROOT)


def mount_tmpfs(path):
    """A fresh tmpfs at `path` (below the fixture)."""
    os.makedirs(path, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=0755", "tmpfs", path], check=True)
    return path


def make_drive(path):
    """Makes the folder `path` (below the fixture) a drive of its own: bound onto itself."""
    os.makedirs(path, exist_ok=True)
    subprocess.run(["mount", "--bind", path, path], check=True)
    return path
