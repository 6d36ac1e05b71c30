#!/usr/bin/env python3
"""The administrator helper under a real polkit: the package installed into a copy of this
system (package_test.OverlaySystem: an overlay over "/" with its changes on a tmpfs, in a
private mount namespace), a system bus and polkitd of its own started there, a rules file that
allows one user and denies another, and the helper started through the real pkexec.

Usage: polkit_test.py BUILD SOURCE [unittest arguments]. Nothing is installed into the machine
itself: the policy, the rules file and the accounts exist in the overlay only, and every file
the tests delete lies on a fixture drive in it.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import package_test
import sandbox
from package_test import OverlaySystem, build_package, run

ACTION = "org.sweepline.clean-system"
HELPER = "/usr/libexec/sweepline/sweepline-helper"
FIXTURE = "/srv/sweepline-polkit-fixture"
DRIVE = FIXTURE + "/drive"
# alice is allowed by the rules file, dora denied; bob owns the files only root may delete.
USERS = {"alice": 4301, "dora": 4302, "bob": 4303}
RULES = """polkit.addRule(function(action, subject) {
  if (action.id == "%s") {
    if (subject.user == "alice") return polkit.Result.YES;
    if (subject.user == "dora") return polkit.Result.NO;
  }
});
""" % ACTION


class PolkitSystem:
    """The installed package with a system bus and polkitd of its own, and the test users."""

    def __init__(self, folder, deb):
        self.system = OverlaySystem(folder)
        shutil.copy(deb, self.system.path("/tmp"))
        installed = self.system.run("apt-get", "install", "--yes",
                                    "/tmp/" + os.path.basename(deb))
        if installed.returncode != 0:
            raise AssertionError(installed.stdout + installed.stderr)
        for name, uid in USERS.items():
            self.system.run("useradd", "--uid", str(uid), "--user-group",
                            "--home-dir", FIXTURE + "/" + name, "--shell", "/bin/bash", name)
            home = self.system.path(FIXTURE + "/" + name)
            for sub in ("", "/.config", "/.cache", "/.local/share", "/tmp", "/run"):
                os.makedirs(home + sub, mode=0o700, exist_ok=True)
            package_test.chown_tree(home, uid)
        with open(self.system.path("/etc/polkit-1/rules.d/50-sweepline-test.rules"), "w") as f:
            f.write(RULES)
        # The bus must not start a polkitd of its own that would outlive the test.
        activation = self.system.path(
            "/usr/share/dbus-1/system-services/org.freedesktop.PolicyKit1.service")
        if os.path.lexists(activation):
            os.remove(activation)
        os.makedirs(self.system.path("/run/dbus"), exist_ok=True)
        self.bus = subprocess.Popen(["chroot", self.system.root, "dbus-daemon", "--system",
                                     "--nofork", "--nopidfile"])
        self.wait_for(lambda: os.path.exists(self.system.path("/run/dbus/system_bus_socket")))
        self.polkitd = subprocess.Popen(["chroot", self.system.root,
                                         "/usr/lib/polkit-1/polkitd", "--no-debug"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for(lambda: self.system.run("pkaction", "--action-id", ACTION).returncode == 0)

    @staticmethod
    def wait_for(ready):
        for _ in range(300):
            if ready():
                return
            time.sleep(0.1)
        raise AssertionError("the private polkit did not come up")

    def stop(self):
        for process in (self.polkitd, self.bus):
            process.kill()
            process.wait()

    def environment(self, user):
        home = FIXTURE + "/" + user
        return {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8", "SHELL": "/bin/bash",
                "HOME": home, "XDG_CONFIG_HOME": home + "/.config",
                "XDG_CACHE_HOME": home + "/.cache", "XDG_DATA_HOME": home + "/.local/share",
                "XDG_RUNTIME_DIR": home + "/run", "TMPDIR": home + "/tmp"}

    def run_as(self, user, *command):
        return run(["chroot", "--userspec=%s:%s" % (user, user), self.system.root]
                   + list(command), env=self.environment(user))

    def start_as(self, user, *command):
        return subprocess.Popen(["chroot", "--userspec=%s:%s" % (user, user), self.system.root]
                                + list(command), env=self.environment(user), text=True,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)


def make_drive(system, user_files, other_files):
    """A fresh fixture drive at DRIVE in the system: `user_files` of alice or dora (by the
    first part of the path), `other_files` of bob, and "bob/notes.txt" that matches no mask.
    Its files lie outside the overlay (whose files and folders tell different devices apart),
    in a folder of the sandbox bound onto DRIVE."""
    source = tempfile.mkdtemp(prefix="drive-", dir=sandbox.ROOT)
    for name, owner in [(f, f.split("/")[0]) for f in user_files] + \
            [(f, "bob") for f in other_files + ["bob/notes.txt"]]:
        full = os.path.join(source, name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write("junk")
    for folder in os.listdir(source):
        package_test.chown_tree(os.path.join(source, folder), USERS[folder])
    os.chmod(source, 0o755)
    target = system.path(DRIVE)
    for point in sandbox.mounts_below(target):
        subprocess.run(["umount", point], check=True)
    os.makedirs(target, exist_ok=True)
    subprocess.run(["mount", "--bind", source, target], check=True)


def search_line(drive):
    return json.dumps({"command": "search", "settings": {
        "drives": [drive], "fileSearchMasks": ["*.tmp", "*.bak"], "fileExceptions": [],
        "directoryExceptions": [], "deleteMode": "remove",
        "sweeps": {"FileSearchMasks": True, "TemporaryDirectory": False,
                   "OldUpdateFiles": False, "SystemLog": False},
        "temporaryMinimumAge": 24}}) + "\n"


POLKIT = None


def setUpModule():
    global POLKIT
    deb = build_package(os.path.join(sandbox.ROOT, "package"))
    POLKIT = PolkitSystem(os.path.join(sandbox.ROOT, "system"), deb)


def tearDownModule():
    if POLKIT:
        POLKIT.stop()


class Policy(unittest.TestCase):
    def test_pkaction_shows_the_installed_action(self):
        shown = POLKIT.system.run("pkaction", "--verbose", "--action-id", ACTION)
        self.assertEqual(0, shown.returncode, shown.stderr)
        self.assertIn(ACTION + ":", shown.stdout)
        self.assertIn("implicit any:      no", shown.stdout)
        self.assertIn("implicit inactive: no", shown.stdout)
        self.assertIn("implicit active:   auth_admin_keep", shown.stdout)
        self.assertIn("org.freedesktop.policykit.exec.path -> " + HELPER, shown.stdout)


class Helper(unittest.TestCase):
    """The helper's protocol through pkexec, as alice's program speaks it."""

    def start(self, user="alice"):
        return POLKIT.start_as(user, "pkexec", HELPER)

    @staticmethod
    def finish(helper):
        helper.stdin.close()
        helper.stdout.close()
        helper.stderr.close()
        return helper.wait()

    def read_until(self, helper, event):
        lines = []
        for line in helper.stdout:
            lines.append(json.loads(line))
            if lines[-1]["event"] in (event, "error"):
                break
        return lines

    def test_deletes_exactly_the_ticked_records(self):
        make_drive(POLKIT.system, [], ["bob/a.tmp", "bob/b.tmp"])
        helper = self.start()
        helper.stdin.write(search_line(DRIVE))
        helper.stdin.flush()
        events = self.read_until(helper, "searched")
        records = {bytes.fromhex(e["path"]).decode(): e["number"]
                   for e in events if e["event"] == "record"}
        self.assertEqual({DRIVE + "/bob/a.tmp", DRIVE + "/bob/b.tmp"}, set(records))
        helper.stdin.write(json.dumps({"command": "delete",
                                       "records": [records[DRIVE + "/bob/a.tmp"]]}) + "\n")
        helper.stdin.flush()
        events = self.read_until(helper, "deleted")
        self.assertEqual([("result", records[DRIVE + "/bob/a.tmp"], True), ("deleted", None, None)],
                         [(e["event"], e.get("number"), e.get("deleted")) for e in events])
        self.assertEqual(0, self.finish(helper))
        self.assertFalse(os.path.lexists(POLKIT.system.path(DRIVE + "/bob/a.tmp")))
        self.assertTrue(os.path.lexists(POLKIT.system.path(DRIVE + "/bob/b.tmp")))

    def test_a_forged_record_number_is_refused(self):
        make_drive(POLKIT.system, [], ["bob/a.tmp"])
        helper = self.start()
        helper.stdin.write(search_line(DRIVE))
        helper.stdin.flush()
        self.read_until(helper, "searched")
        helper.stdin.write(json.dumps({"command": "delete", "records": [7]}) + "\n")
        helper.stdin.flush()
        self.assertEqual("error", self.read_until(helper, "deleted")[-1]["event"])
        self.assertEqual(2, self.finish(helper))
        self.assertTrue(os.path.lexists(POLKIT.system.path(DRIVE + "/bob/a.tmp")))

    def test_a_denied_user_never_reaches_the_helper(self):
        helper = self.start("dora")
        out, err = helper.communicate(search_line(DRIVE))
        self.assertEqual(127, helper.returncode, err)
        self.assertEqual("", out)

    def test_started_directly_by_a_user_it_refuses(self):
        started = POLKIT.run_as("alice", HELPER)
        self.assertEqual(1, started.returncode)
        self.assertIn("not running as root", started.stdout)


class CommandLine(unittest.TestCase):
    """`sweepline-cli --admin clean` of a user: both parts, each in its own process."""

    def clean(self, user):
        shown = POLKIT.run_as(user, "sweepline-cli", "--drive", DRIVE, "--json", "--admin", "clean")
        return shown, json.loads(shown.stdout) if shown.stdout else {}

    def test_allowed_user_cleans_both_parts(self):
        make_drive(POLKIT.system, ["alice/mine.tmp"], ["bob/old.tmp", "bob/sub/copy.bak"])
        shown, document = self.clean("alice")
        self.assertEqual(0, shown.returncode, shown.stderr + shown.stdout)
        records = {r["path"]: r for r in document["records"]}
        self.assertEqual({DRIVE + "/alice/mine.tmp", DRIVE + "/bob/old.tmp",
                          DRIVE + "/bob/sub/copy.bak"}, set(records))
        self.assertNotIn("admin", records[DRIVE + "/alice/mine.tmp"])
        self.assertTrue(records[DRIVE + "/bob/old.tmp"]["admin"])
        self.assertTrue(all(r["result"] == "deleted" for r in records.values()), records)
        self.assertEqual("done", document["adminPart"]["outcome"])
        for name in ("alice/mine.tmp", "bob/old.tmp", "bob/sub/copy.bak"):
            self.assertFalse(os.path.lexists(POLKIT.system.path(DRIVE + "/" + name)), name)
        self.assertTrue(os.path.lexists(POLKIT.system.path(DRIVE + "/bob/notes.txt")))

    def test_denied_user_cleans_their_own_part_and_is_told(self):
        make_drive(POLKIT.system, ["dora/mine.tmp"], ["bob/old.tmp"])
        shown, document = self.clean("dora")
        self.assertEqual(0, shown.returncode, shown.stderr + shown.stdout)
        self.assertEqual("refused", document["adminPart"]["outcome"])
        self.assertEqual([DRIVE + "/dora/mine.tmp"], [r["path"] for r in document["records"]])
        self.assertFalse(os.path.lexists(POLKIT.system.path(DRIVE + "/dora/mine.tmp")))
        self.assertTrue(os.path.lexists(POLKIT.system.path(DRIVE + "/bob/old.tmp")))

    def test_text_output_says_the_administrator_was_refused(self):
        make_drive(POLKIT.system, [], ["bob/old.tmp"])
        shown = POLKIT.run_as("dora", "sweepline-cli", "--drive", DRIVE, "--admin", "preview")
        self.assertEqual(0, shown.returncode, shown.stderr)
        self.assertIn("Administrator's part: not authorized\n", shown.stdout)


if __name__ == "__main__":
    sandbox.enter()
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
