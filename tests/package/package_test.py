#!/usr/bin/env python3
"""The Debian package end to end: CPack builds it from the build as it is, its control data
and contents are checked and lintian judges it; then it is installed with dpkg into a copy of
this system with apt (an overlay over "/" whose changes go to a tmpfs, in the test's private
mount namespace, entered with chroot), the installed programs, pages, desktop files and
completion are used there, and it is removed again.

Usage: package_test.py BUILD SOURCE [unittest arguments]. The machine's own system is never
touched: every apt and dpkg call runs inside the overlay's chroot, which is checked to be an overlay
before anything is installed.
"""
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

import sandbox

BUILD = os.path.abspath(sys.argv[1])
SOURCE = os.path.abspath(sys.argv[2])
CLI = os.path.join(BUILD, "bin", "sweepline-cli")
APP_ID = "org.sweepline.Sweepline"

# What the package must hold.
REQUIRED_FILES = [
    "usr/bin/sweepline",
    "usr/bin/sweepline-cli",
    "usr/libexec/sweepline/sweepline-helper",
    "usr/share/polkit-1/actions/org.sweepline.clean-system.policy",
    "usr/share/sweepline/vovorovo.dll",
    "usr/share/sweepline/icon.ico",
    "usr/share/sweepline/logo.png",
    "usr/share/sweepline/logo-dark.png",
    "usr/share/sweepline/locale/de/LC_MESSAGES/default.mo",
    "usr/share/applications/%s.desktop" % APP_ID,
    "usr/share/metainfo/%s.metainfo.xml" % APP_ID,
    "usr/share/icons/hicolor/48x48/apps/%s.png" % APP_ID,
    "usr/share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
    "usr/share/man/man1/sweepline.1.gz",
    "usr/share/man/man1/sweepline-cli.1.gz",
    "usr/share/bash-completion/completions/sweepline-cli",
    "usr/share/zsh/vendor-completions/_sweepline-cli",
    "usr/share/doc/sweepline/copyright",
    "usr/share/doc/sweepline/changelog.gz",
    "usr/share/lintian/overrides/sweepline",
]
# Where the package may put files. The administrator helper under real polkit:
# polkit_test.py.
ALLOWED_PLACES = [
    "usr/bin/sweepline", "usr/bin/sweepline-cli", "usr/libexec/sweepline/",
    "usr/share/sweepline/", "usr/share/applications/%s." % APP_ID,
    "usr/share/metainfo/%s." % APP_ID, "usr/share/icons/hicolor/",
    "usr/share/man/man1/sweepline", "usr/share/bash-completion/completions/sweepline-cli",
    "usr/share/zsh/vendor-completions/_sweepline-cli", "usr/share/doc/sweepline/",
    "usr/share/lintian/overrides/sweepline", "usr/share/polkit-1/actions/org.sweepline.",
]
# Libraries the programs link: dpkg-shlibdeps must have turned each into a dependency.
LINKED_LIBRARY_PACKAGES = ["libc6", "libstdc++6", "libglib2.0-0", "libjson-glib-1.0-0",
                           "libsqlite3-0", "libqt6core6", "libqt6gui6", "libqt6widgets6"]

# Inside the installed system: the fixture (HOME, XDG folders and TMPDIR of root and of an
# ordinary user, a drive with that user's files).
FIXTURE = "/srv/sweepline-package-fixture"
DRIVE = FIXTURE + "/drive"
ORDINARY_UID = 1000  # the mask sweep leaves the files of system accounts


def fixture_environment(user):
    """HOME, the XDG folders and TMPDIR in the fixture folder of `user` ("root", "user")."""
    own = FIXTURE + "/" + user
    return {
        "PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
        "LANG": "C.UTF-8", "DEBIAN_FRONTEND": "noninteractive", "HOME": own + "/home",
        "XDG_CONFIG_HOME": own + "/home/.config", "XDG_CACHE_HOME": own + "/home/.cache",
        "XDG_DATA_HOME": own + "/home/.local/share", "XDG_RUNTIME_DIR": own + "/run",
        "XDG_DATA_DIRS": "/usr/local/share:/usr/share", "TMPDIR": own + "/tmp",
    }


ENVIRONMENT = fixture_environment("root")
USER_ENVIRONMENT = fixture_environment("user")


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def version():
    return run([CLI, "--version"], check=True).stdout.split()[-1]


def build_package(folder):
    """CPack's package of the build, made in `folder`; returns its path."""
    made = run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", folder],
               cwd=BUILD)
    if made.returncode != 0:
        raise AssertionError("cpack failed:\n" + made.stdout + made.stderr)
    return os.path.join(folder, "sweepline_%s_amd64.deb" % version())


def contents(deb):
    """{path: (mode text, owner)} of the package's data, paths without "./"."""
    listing = run(["dpkg-deb", "-c", deb], check=True).stdout
    entries = {}
    for line in listing.splitlines():
        fields = line.split(None, 5)
        entries[fields[5].removeprefix("./").split(" -> ")[0]] = (fields[0], fields[1])
    return entries


class OverlaySystem:
    """A copy of this system to install into: an overlay over "/" with its changes on a
    tmpfs, and /proc, /dev, /run and /tmp of its own."""

    def __init__(self, folder):
        layers = sandbox.mount_tmpfs(os.path.join(folder, "layers"))
        self.upper = os.path.join(layers, "upper")
        work = os.path.join(layers, "work")
        os.makedirs(self.upper)
        os.makedirs(work)
        self.root = os.path.join(folder, "root")
        os.makedirs(self.root)
        subprocess.run(["mount", "-t", "overlay", "overlay", "-o",
                        "lowerdir=/,upperdir=%s,workdir=%s" % (self.upper, work), self.root],
                       check=True)
        if self.file_system_type(self.root) != "overlay":
            raise AssertionError("the copy of the system is not an overlay: refusing to install")
        subprocess.run(["mount", "-t", "proc", "proc", self.path("/proc")], check=True)
        subprocess.run(["mount", "--rbind", "/dev", self.path("/dev")], check=True)
        for folder_of_its_own in ("/run", "/tmp"):
            sandbox.mount_tmpfs(self.path(folder_of_its_own))

    @staticmethod
    def file_system_type(point):
        with open("/proc/self/mountinfo", encoding="utf-8") as table:
            types = [line.split(" - ")[1].split()[0] for line in table
                     if line.split()[4] == point]
        return types[-1] if types else None

    def path(self, inside):
        return self.root + inside

    def run(self, *command):
        return run(["chroot", self.root] + list(command), env=ENVIRONMENT)

    def run_as_user(self, *command):
        return run(["chroot", "--userspec=%d:%d" % (ORDINARY_UID, ORDINARY_UID), self.root]
                   + list(command), env=USER_ENVIRONMENT)

    def changed(self):
        """The paths that the overlay holds changes for, below its root, without "/" first."""
        found = set()
        for folder, folders, files in os.walk(self.upper):
            for name in folders + files:
                found.add(os.path.relpath(os.path.join(folder, name), self.upper))
        return found


def chown_tree(path, uid):
    os.chown(path, uid, uid)
    for folder, folders, files in os.walk(path):
        for name in folders + files:
            os.chown(os.path.join(folder, name), uid, uid)


def make_fixture(system):
    for user in ("root", "user"):
        for folder in ("/home/.config", "/home/.cache", "/home/.local/share", "/run", "/tmp"):
            os.makedirs(system.path(FIXTURE + "/" + user + folder), mode=0o700)
    chown_tree(system.path(FIXTURE + "/user"), ORDINARY_UID)
    for name in ("old.tmp", "sub/copy.bak", "notes.txt"):
        path = system.path(DRIVE + "/" + name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("junk")
    chown_tree(system.path(DRIVE), ORDINARY_UID)
    sandbox.make_drive(system.path(DRIVE))


def first_error_line(system, *command):
    """The first line that `command` writes to standard error in the system; then it is
    stopped (the window program waits in its error box)."""
    process = subprocess.Popen(["chroot", system.root] + list(command), text=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=dict(ENVIRONMENT, QT_QPA_PLATFORM="offscreen"))
    with process:
        line = process.stderr.readline()
        process.kill()
    return line.rstrip("\n")


DEB = None


def setUpModule():
    global DEB
    DEB = build_package(os.path.join(sandbox.ROOT, "package"))


class PackageFile(unittest.TestCase):
    """The package as built: its name, control data, contents and lintian's verdict."""

    @classmethod
    def setUpClass(cls):
        cls.deb = DEB
        cls.contents = contents(DEB)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name], check=True).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(("sweepline", version(), "amd64"),
                         (self.field("Package"), self.field("Version"),
                          self.field("Architecture")))
        for name in ("Maintainer", "Section", "Priority", "Installed-Size"):
            self.assertNotEqual("", self.field(name), name)
        synopsis, _, long_text = self.field("Description").partition("\n")
        self.assertTrue(synopsis and not synopsis.lower().startswith("sweepline"), synopsis)
        self.assertGreaterEqual(len(long_text.splitlines()), 3)

    def test_dependencies_are_computed_from_the_linked_libraries(self):
        depends = {re.sub(r"\s*\(.*\)", "", part).strip(): part.strip()
                   for part in self.field("Depends").split(",")}
        for package in LINKED_LIBRARY_PACKAGES:
            with self.subTest(package):
                self.assertIn(package, depends)
                self.assertRegex(depends[package], r"\(>= [^)]+\)", "a version from shlibs")
        # Loaded at run time, so no linked library names them.
        self.assertIn("qt6-qpa-plugins", depends)
        self.assertIn("libqt6svg6", depends)

    def test_no_maintainer_scripts(self):
        # The triggers of the icon theme, the desktop database and man-db do their work.
        listing = subprocess.run(["tar", "-t"], input=subprocess.run(
            ["dpkg-deb", "--ctrl-tarfile", self.deb], capture_output=True, check=True).stdout,
            capture_output=True, check=True).stdout.decode().split()
        self.assertEqual({"control", "md5sums"},
                         {name.removeprefix("./") for name in listing} - {""})

    def test_contents_owners_and_modes(self):
        files = {path for path, (mode, _) in self.contents.items() if not mode.startswith("d")}
        self.assertEqual(set(), set(REQUIRED_FILES) - files)
        for path, (mode, owner) in sorted(self.contents.items()):
            with self.subTest(path):
                self.assertEqual("root/root", owner)
                if mode.startswith("d"):
                    self.assertEqual("drwxr-xr-x", mode)
                    continue
                self.assertTrue(any(path.startswith(place) for place in ALLOWED_PLACES))
                executable = path.startswith(("usr/bin/", "usr/libexec/"))
                self.assertEqual("-rwxr-xr-x" if executable else "-rw-r--r--", mode)

    def test_compressed_files_carry_no_time_stamp(self):
        folder = os.path.join(sandbox.ROOT, "unpacked")
        subprocess.run(["dpkg-deb", "-x", self.deb, folder], check=True)
        for path in sorted(p for p in self.contents if p.endswith(".gz")):
            with self.subTest(path), open(os.path.join(folder, path), "rb") as f:
                header = f.read(10)
                self.assertEqual(b"\x1f\x8b", header[:2])
                self.assertEqual(0, header[3] & 0x08, "no file name stored")
                self.assertEqual(b"\0\0\0\0", header[4:8], "no time stamp")
        with gzip.open(os.path.join(folder, "usr/share/doc/sweepline/changelog.gz"), "rt") as f:
            self.assertIn("sweepline (%s)" % version(), f.readline())

    def test_metainfo_lists_screenshots_of_the_repository(self):
        # Published on the project's site from docs/screenshots.
        metainfo = subprocess.run(
            "dpkg-deb --fsys-tarfile %s | tar -xO ./usr/share/metainfo/%s.metainfo.xml"
            % (self.deb, APP_ID), shell=True, capture_output=True, text=True, check=True).stdout
        images = re.findall(r"<image[^>]*>([^<]+)</image>", metainfo)
        self.assertGreaterEqual(len(images), 3)
        for image in images:
            with self.subTest(image):
                self.assertTrue(os.path.isfile(os.path.join(
                    SOURCE, "docs", "screenshots", os.path.basename(image))))

    def test_lintian_finds_no_error_and_no_warning(self):
        judged = run(["lintian", "--fail-on", "error,warning", self.deb])
        self.assertEqual(0, judged.returncode, judged.stdout + judged.stderr)


class InstalledAndRemoved(unittest.TestCase):
    """The package installed with dpkg into a copy of this system, used, and removed. The
    steps run once, in order; each test checks what one of them showed."""

    @classmethod
    def setUpClass(cls):
        cls.paths = contents(DEB)
        system = cls.system = OverlaySystem(os.path.join(sandbox.ROOT, "system"))
        make_fixture(system)
        shutil.copy(DEB, system.path("/tmp"))
        existed = {path for path in cls.paths if os.path.lexists(system.path("/" + path))}
        changed_before = system.changed()

        # As a user installs it (every dependency is on this system already).
        cls.install = system.run("apt-get", "install", "--yes", "/tmp/" + os.path.basename(DEB))
        cls.status = system.run("dpkg-query", "-W", "-f=${Status}", "sweepline").stdout
        cls.version = system.run("sweepline-cli", "--version")
        cls.drives = system.run("sweepline-cli", "drives")
        cls.preview = system.run("sweepline-cli", "--drive", DRIVE, "--json", "preview")
        cls.user_preview = system.run_as_user("sweepline-cli", "--drive", DRIVE, "--json",
                                              "preview")
        cls.pages = {name: system.run("man", "--warnings", "-E", "UTF-8", "-l",
                                      "/usr/share/man/man1/%s.1.gz" % name)
                     for name in ("sweepline", "sweepline-cli")}
        cls.man_path = system.run("man", "-w", "sweepline-cli")
        cls.desktop = system.run("desktop-file-validate",
                                 "/usr/share/applications/%s.desktop" % APP_ID)
        cls.metainfo = system.run("appstreamcli", "validate", "--no-net",
                                  "/usr/share/metainfo/%s.metainfo.xml" % APP_ID)
        cls.bash = system.run("bash", "-c", "source /usr/share/bash-completion/bash_completion; "
                              "_completion_loader sweepline-cli; complete -p sweepline-cli")
        cls.zsh = system.run("zsh", "-fc", "print -l $fpath")
        cls.window = first_error_line(system, "sweepline", "/bogus")

        cls.remove = system.run("apt-get", "remove", "--yes", "sweepline")
        cls.status_after = system.run("dpkg-query", "-W", "-f=${Status}", "sweepline")
        cls.left = sorted(path for path in cls.paths
                          if path not in existed and os.path.lexists(system.path("/" + path)))
        cls.new_changes = sorted(system.changed() - changed_before)

    def test_installs(self):
        self.assertEqual(0, self.install.returncode, self.install.stdout + self.install.stderr)
        self.assertEqual("install ok installed", self.status)

    def test_installed_programs_run(self):
        self.assertEqual("sweepline-cli %s\n" % version(), self.version.stdout)
        self.assertIn(DRIVE + "\tfixed\t", self.drives.stdout)
        self.assertTrue(self.window.startswith("sweepline: "), self.window)
        self.assertIn("/bogus", self.window)

    def test_preview_lists_the_junk_of_the_fixture_drive(self):
        for user, preview in (("root", self.preview), ("user", self.user_preview)):
            with self.subTest(user):
                self.assertEqual(0, preview.returncode, preview.stderr)
                found = {record["path"] for record in json.loads(preview.stdout)["records"]
                         if record["path"].startswith(DRIVE + "/")}
                self.assertEqual({DRIVE + "/old.tmp", DRIVE + "/sub/copy.bak"}, found)

    def test_manual_pages(self):
        for name, shown in self.pages.items():
            with self.subTest(name):
                self.assertEqual((0, ""), (shown.returncode, shown.stderr))
                self.assertIn(name.upper() + "(1)", shown.stdout)
        self.assertEqual("/usr/share/man/man1/sweepline-cli.1.gz\n", self.man_path.stdout)

    def test_desktop_entry_and_metainfo_validate(self):
        self.assertEqual(0, self.desktop.returncode, self.desktop.stdout + self.desktop.stderr)
        self.assertEqual(0, self.metainfo.returncode, self.metainfo.stdout)

    def test_shells_find_the_completion(self):
        self.assertEqual(0, self.bash.returncode, self.bash.stderr)
        self.assertIn("-F _sweepline_cli sweepline-cli", self.bash.stdout)
        self.assertIn("/usr/share/zsh/vendor-completions", self.zsh.stdout.split())

    def test_removal_leaves_nothing_of_the_package(self):
        self.assertEqual(0, self.remove.returncode, self.remove.stdout + self.remove.stderr)
        # Nothing of it is kept (it has no configuration files, the one thing Debian's
        # policy keeps until a purge), not even dpkg's record of it.
        self.assertIn(self.status_after.stdout, ("", "unknown ok not-installed"))
        self.assertEqual([], self.left)
        self.assertEqual([], [path for path in self.new_changes
                              if "sweepline" in path and not path.startswith("srv/")])

    def test_removal_leaves_only_what_dpkg_and_the_triggers_keep(self):
        # dpkg's and apt's own records, caches and logs, and the caches that the triggers of man-db, the icon
        # theme and the desktop database rebuild; the fixture and the mount points are the
        # test's own.
        kept = ("var/lib/dpkg/", "var/lib/apt/", "var/cache/apt/", "var/cache/debconf/",
                "var/log/", "var/cache/man/", "usr/share/icons/hicolor/",
                "usr/share/applications/", "srv/", "tmp", "run", "proc", "dev")
        unexpected = [path for path in self.new_changes
                      if not os.path.isdir(self.system.path("/" + path))
                      and not path.startswith(kept)]
        self.assertEqual([], unexpected)


if __name__ == "__main__":
    sandbox.enter()
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
