#!/usr/bin/env python3
"""The Windows installer and the portable archive under wine.

Usage: installer_test.py BUILD VERSION [unittest arguments]. Runs as root in a private mount
namespace (ctest starts it through `unshare -m`): one step makes the installed program's
folder read-only with a bind mount, as Program Files is for a normal user.

Everything lies in <BUILD>/wine-installer, in a prefix of its own with its own wineserver.
A new prefix maps Z: to the host's "/": every drive but C: goes right after wineboot, before
the installer is copied to C: and run, and every wine start checks that again.
"""
import os
import shutil
import subprocess
import sys
import unittest
import zipfile

BUILD = os.path.abspath(sys.argv[1])
VERSION = sys.argv[2]
ROOT = os.path.join(BUILD, "wine-installer")
PREFIX = os.path.join(ROOT, "prefix")
DRIVE_C = os.path.join(PREFIX, "drive_c")
SETUP = os.path.join(BUILD, "Sweepline-%s-setup.exe" % VERSION)
PORTABLE = os.path.join(BUILD, "Sweepline-%s-portable.zip" % VERSION)
INSTALLED = os.path.join(DRIVE_C, "Program Files", "Sweepline")
INSTALLED_WIN = "C:\\Program Files\\Sweepline"
SHORTCUT = os.path.join(DRIVE_C, "ProgramData", "Microsoft", "Windows", "Start Menu",
                        "Programs", "Sweepline.lnk")
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sweepline"

ENV = dict(os.environ,
           WINEPREFIX=PREFIX,
           HOME=os.path.join(ROOT, "home"),
           XDG_DATA_HOME=os.path.join(ROOT, "home", ".local", "share"),
           XDG_CONFIG_HOME=os.path.join(ROOT, "home", ".config"),
           XDG_CACHE_HOME=os.path.join(ROOT, "home", ".cache"),
           WINEDEBUG="-all",
           WINEDLLOVERRIDES="mscoree,mshtml=",
           LANG="C.UTF-8")
ENV.pop("DISPLAY", None)


def only_drive_c():
    devices = os.path.join(PREFIX, "dosdevices")
    return all(name == "c:" or not name.endswith(":") for name in os.listdir(devices))


def wine(*args, retry=True):
    """Runs a wine program from inside C:; output goes through files (see wine-notes)."""
    assert only_drive_c(), "the prefix maps a drive outside C:"
    out_path = os.path.join(ROOT, "wine.out")
    with open(out_path, "wb") as out:
        code = subprocess.call(["wine"] + list(args), stdout=out, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL, env=ENV, cwd=DRIVE_C, timeout=300)
    with open(out_path, encoding="utf-8", errors="replace") as f:
        output = f.read()
    # Now and then a wine process ends at once without a word: one more start.
    if retry and code != 0 and not output:
        return wine(*args, retry=False)
    return code, output


def wait_for_wine():
    """Waits until every process of the prefix has ended and the server with them."""
    subprocess.call(["wineserver", "-w"], env=ENV, stdin=subprocess.DEVNULL,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)


def make_prefix():
    subprocess.call(["wineserver", "-k"], env=ENV, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
    shutil.rmtree(ROOT, ignore_errors=True)
    os.makedirs(ENV["XDG_DATA_HOME"])
    with open(os.path.join(ROOT, "wineboot.log"), "wb") as log:
        subprocess.call(["wineboot", "-i"], env=ENV, stdin=subprocess.DEVNULL, stdout=log,
                        stderr=subprocess.STDOUT, timeout=300)
    wait_for_wine()
    devices = os.path.join(PREFIX, "dosdevices")
    for name in os.listdir(devices):
        if name != "c:" and name.endswith(":"):
            os.remove(os.path.join(devices, name))


def files_below(folder):
    """The files below `folder`, as paths relative to it with "/"."""
    found = set()
    for parent, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(parent, name), folder).replace(os.sep, "/"))
    return found


def archive_files():
    """The files of the portable archive, relative to its top folder."""
    top = "Sweepline-%s/" % VERSION
    with zipfile.ZipFile(PORTABLE) as archive:
        names = [name for name in archive.namelist() if not name.endswith("/")]
    assert all(name.startswith(top) for name in names), names
    return {name[len(top):] for name in names}


def user_app_data():
    users = os.path.join(DRIVE_C, "users")
    return os.path.join(users, ENV.get("USER", "root"), "AppData", "Roaming")


class ReadOnlyFolder:
    """`folder` made read-only for everyone, root included, by a read-only bind mount."""

    def __init__(self, folder):
        self.folder = folder

    def __enter__(self):
        subprocess.check_call(["mount", "--bind", self.folder, self.folder])
        subprocess.check_call(["mount", "-o", "remount,bind,ro", self.folder])

    def __exit__(self, *_):
        subprocess.check_call(["umount", self.folder])


class Installer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        make_prefix()
        os.makedirs(os.path.join(DRIVE_C, "setup"))
        shutil.copy(SETUP, os.path.join(DRIVE_C, "setup"))
        code, output = wine("C:\\setup\\" + os.path.basename(SETUP), "/S")
        wait_for_wine()
        assert code == 0, output

    @classmethod
    def tearDownClass(cls):
        subprocess.call(["wineserver", "-k"], env=ENV, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)

    def cli(self, *args):
        return wine(INSTALLED_WIN + "\\sweepline-cli.exe", *args)

    def test_installs_runs_and_uninstalls(self):
        packaged = archive_files()
        for expected in ("sweepline-cli.exe", "vovorovo.dll", "icon.ico", "logo.png",
                         "locale/de/LC_MESSAGES/default.mo", "README.md"):
            self.assertIn(expected, packaged)
        self.assertEqual(packaged | {"uninstall.exe"}, files_below(INSTALLED))
        self.assertEqual("sweepline.exe" in packaged, os.path.exists(SHORTCUT))

        code, output = wine("reg", "query", UNINSTALL_KEY)
        self.assertEqual(0, code, output)
        self.assertIn(INSTALLED_WIN + "\\uninstall.exe", output)
        self.assertIn(VERSION, output)

        code, output = self.cli("--version")
        self.assertEqual((0, "sweepline-cli %s\n" % VERSION), (code, output.replace("\r", "")))

        # Folders of the installed program's configuration: beside it while it may write there
        # (wine runs every program as an administrator), else the user's application data.
        beside = os.path.join(INSTALLED, "system.dat")
        code, output = self.cli("config", "--save")
        self.assertEqual(0, code, output)
        self.assertIn(INSTALLED_WIN + "\\system.dat", output)
        self.assertTrue(os.path.isfile(beside))
        os.remove(beside)
        with ReadOnlyFolder(INSTALLED):
            code, output = self.cli("config", "--save")
        self.assertEqual(0, code, output)
        self.assertIn("\\AppData\\Roaming\\Sweepline\\system.dat", output)
        self.assertTrue(os.path.isfile(os.path.join(user_app_data(), "Sweepline", "system.dat")))
        self.assertFalse(os.path.exists(beside))

        # The uninstaller hands over to a copy of itself and ends at once: wait for the copy.
        # It leaves the configuration in the user's application data, which is the user's.
        self.cli("config", "--save")
        code, output = wine(INSTALLED_WIN + "\\uninstall.exe", "/S")
        wait_for_wine()
        self.assertEqual(0, code, output)
        self.assertFalse(os.path.exists(INSTALLED))
        self.assertFalse(os.path.exists(SHORTCUT))
        code, _ = wine("reg", "query", UNINSTALL_KEY)
        self.assertNotEqual(0, code)
        self.assertTrue(os.path.isfile(os.path.join(user_app_data(), "Sweepline", "system.dat")))

    def test_portable_copy_keeps_its_configuration_beside_itself(self):
        portable = os.path.join(DRIVE_C, "portable")
        with zipfile.ZipFile(PORTABLE) as archive:
            archive.extractall(portable)
        program = "C:\\portable\\Sweepline-%s\\sweepline-cli.exe" % VERSION
        code, output = wine(program, "config", "--save")
        self.assertEqual(0, code, output)
        self.assertIn("C:\\portable\\Sweepline-%s\\system.dat" % VERSION, output)
        self.assertTrue(os.path.isfile(
            os.path.join(portable, "Sweepline-%s" % VERSION, "system.dat")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
